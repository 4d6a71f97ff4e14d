#pragma once
// A page window that draws itself onto a printer page in its own way (a diagram lays itself out
// for the paper and adds its readouts) instead of being fitted into the page as a picture.

#include <memory>

class wxDC;

class PrinterDrawable {
public:
    // What the window shows at one moment, as far as its page depends on it.
    class Snapshot {
    public:
        virtual ~Snapshot() = default;
    };

    // Taken when a printout is made: its pages show the window as the user saw it when asking
    // for them, although the preview frame or the print dialog takes the focus right after.
    virtual std::unique_ptr<Snapshot> TakeSnapshot() const = 0;
    // Draws the window as the snapshot shows it onto a page of the given size in pixels of the
    // DC's user space.
    virtual void DrawToPrinter(wxDC& dc, int pageWidth, int pageHeight, const Snapshot& shown) = 0;

protected:
    ~PrinterDrawable() = default;
};
