#include "controls/TQMMetafileControl.h"

wxIMPLEMENT_DYNAMIC_CLASS(TQMMetafileControl, wxMetafileControl);

// Size and move are the bases' handlers already.
// clang-format off
wxBEGIN_EVENT_TABLE(TQMMetafileControl, wxMetafileControl)
    EVT_KEY_DOWN(TQMMetafileControl::OnKeyDown)
wxEND_EVENT_TABLE()
// clang-format on
