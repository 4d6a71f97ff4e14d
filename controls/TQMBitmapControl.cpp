#include "controls/TQMBitmapControl.h"

wxIMPLEMENT_DYNAMIC_CLASS(TQMBitmapControl, wxBitmapControl);

// Size and move are the bases' handlers already.
// clang-format off
wxBEGIN_EVENT_TABLE(TQMBitmapControl, wxBitmapControl)
    EVT_KEY_DOWN(TQMBitmapControl::OnKeyDown)
wxEND_EVENT_TABLE()
// clang-format on
