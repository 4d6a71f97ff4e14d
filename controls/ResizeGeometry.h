#pragma once

// The geometry of selecting, moving and resizing a page window with its eight handles, free of
// any window so that it can be computed and tested on its own.
//
// Handles: 0 top centre, 1 bottom centre, 2 left middle, 3 right middle, 4 top left,
// 5 bottom left, 6 top right, 7 bottom right; 8 is the body (moving). Values above 8 belong to
// subclasses and change nothing here.

#include <wx/cursor.h>
#include <wx/gdicmn.h>

struct ResizeGeometry {
    static constexpr int HandleCount = 8;
    static constexpr int Body = 8;
    // A drag must leave this many pixels around the press before it counts.
    static constexpr int DeadZone = 10;
    static constexpr int MinimumSize = 20;
    static constexpr int ParentMargin = 30;

    // Column and row (0 to 2) of a handle; -1 for anything but 0 to 7.
    static int HandleColumn(int handle);
    static int HandleRow(int handle);

    // The 10-pixel square drawn for a handle in a client area of the given size.
    static wxRect HandleSquare(const wxSize& client, int handle);
    // The handle 0 to 7 whose (12-pixel) hit square holds the client point; Body when none.
    static int HitTestHandle(const wxSize& client, const wxPoint& point);
    // The cursor over a handle of a selected window (the body gives the four-way arrow).
    static wxStockCursor HandleCursor(int handle);

    // True once the mouse is more than DeadZone pixels away from the press in x or y.
    static bool LeftDeadZone(const wxPoint& down, const wxPoint& mouse);

    // The rectangle the window takes when `handle` is dragged by `delta` from `start` (all in
    // one coordinate system, normally the screen). Corner handles keep a non-zero width/height
    // ratio by growing one dimension. The result is `start` itself when it would be smaller
    // than MinimumSize or would not overlap the parent area shrunk by ParentMargin.
    static wxRect TrackRect(const wxRect& start, const wxPoint& delta, int handle, double ratio,
                            const wxRect& parentArea);
    // The parent area shrunk by ParentMargin; a dimension under twice the margin collapses to
    // zero length at its centre.
    static wxRect AllowedArea(const wxRect& parentArea);
};
