#pragma once

// The bitmap picture of a document page: the page keys (Tab, Delete) and the macro hook of
// every document window over wxBitmapControl.

#include "controls/TQMTabControlT.h"
#include "controls/wxBitmapControl.h"

class TQMBitmapControl : public TQMTabControlT<wxBitmapControl> {
public:
    using TQMTabControlT<wxBitmapControl>::TQMTabControlT;
    TQMBitmapControl() = default;

private:
    wxDECLARE_DYNAMIC_CLASS(TQMBitmapControl);
    wxDECLARE_EVENT_TABLE();
};
