#pragma once
// The diagram window's own cursors, by their resource names "IDC_FADENKREUZ" (a crosshair,
// hot spot at its centre) and "IDC_QMHAND" (a pointing hand, hot spot at the fingertip).
// Their images are in res/cursors/.

#include <wx/cursor.h>

// An invalid cursor for an unknown name.
wxCursor LoadDiagramCursor(const wxString& name);
