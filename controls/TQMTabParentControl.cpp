#include "controls/TQMTabParentControl.h"

wxIMPLEMENT_DYNAMIC_CLASS(TQMTabParentControl, wxResizeableParentControl);

// Size and move are the bases' handlers already.
// clang-format off
wxBEGIN_EVENT_TABLE(TQMTabParentControl, wxResizeableParentControl)
    EVT_KEY_DOWN(TQMTabParentControl::OnKeyDown)
wxEND_EVENT_TABLE()
// clang-format on
