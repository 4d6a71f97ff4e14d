#include "controls/TQMTabControl.h"

wxIMPLEMENT_DYNAMIC_CLASS(TQMTabControl, wxResizeableControl);

// Size and move are the bases' handlers already.
// clang-format off
wxBEGIN_EVENT_TABLE(TQMTabControl, wxResizeableControl)
    EVT_KEY_DOWN(TQMTabControl::OnKeyDown)
wxEND_EVENT_TABLE()
// clang-format on
