/*
 * Draws two axes, a damped sine curve, two texts and a frame into a new bitmap through a memory
 * device context.
 */
#include "app/SplashPicture.h"

#include <wx/dcmemory.h>

#include <cmath>
#include <vector>

wxBitmap SplashPicture::Make() {
    const wxSize size(360, 180);
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(250, 250, 245)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(200, 200, 200)));
    dc.DrawLine(20, 120, size.x - 20, 120);
    dc.DrawLine(40, 40, 40, size.y - 20);
    std::vector<wxPoint> curve;
    for (int x = 40; x < size.x - 20; x += 2) {
        // One unit of t is 40 pixels, and y grows downwards from the axis at 120: x = 102 gives t
        // = 1.55, a height of 30 after truncation and so y = 90.
        const double t = (x - 40) / 40.0;
        curve.emplace_back(x, 120 - static_cast<int>(40 * std::exp(-t / 6) * std::sin(t)));
    }
    dc.SetPen(wxPen(wxColour(0, 0, 192), 2));
    dc.DrawLines(static_cast<int>(curve.size()), curve.data());
    dc.SetTextForeground(wxColour(0, 96, 0));
    dc.SetFont(wxFontInfo(22).Bold().Family(wxFONTFAMILY_SWISS));
    dc.DrawText("Quarvelmatix", 60, 16);
    dc.SetFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText("5", 250, 30);
    dc.SetPen(wxPen(wxColour(120, 120, 120)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxPoint(0, 0), size);
    // The bitmap must leave the device context before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
