#pragma once

// GTK draws a landscape page that the toolkit prints moved off the paper's corner: the toolkit
// takes the printable area's margins back out of GTK's transformation as they stand on the
// upright page, while GTK put them in as they stand on the turned one (on A4 the two differ by
// 22 pt, and everything lands that much to the right). While a PrinterPageOrigin lives, a
// printer DC whose page is not turned draws from the paper's corner, as the preview does.

#include <array>

class wxDC;

class PrinterPageOrigin {
public:
    // Does nothing for other DCs, for a turned page and on other toolkits.
    explicit PrinterPageOrigin(wxDC& dc);
    ~PrinterPageOrigin();
    PrinterPageOrigin(const PrinterPageOrigin&) = delete;
    PrinterPageOrigin& operator=(const PrinterPageOrigin&) = delete;

private:
    // The printer's cairo context while it is moved, and its transformation before.
    void* context_ = nullptr;
    std::array<double, 6> saved_{};
};
