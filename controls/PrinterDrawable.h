#pragma once
// A page window that draws itself onto a printer page in its own way (a diagram lays itself out
// for the paper and adds its readouts) instead of being fitted into the page as a picture.

class wxDC;

class PrinterDrawable {
public:
    // Draws the window onto a page of the given size in pixels of the DC's user space.
    virtual void DrawToPrinter(wxDC& dc, int pageWidth, int pageHeight) = 0;

protected:
    ~PrinterDrawable() = default;
};
