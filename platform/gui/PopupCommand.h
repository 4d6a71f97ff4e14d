#pragma once

// Pops a context menu up and runs the chosen command once the menu has closed. GTK runs the
// command of a pop-up menu's item while the menu still counts as open, and for that time the
// toolkit reports the window that opened the menu as the focused one, even inside a modal
// dialog that the command shows: such a dialog's own editor would never count as focused.

#include <wx/gdicmn.h>

class wxMenu;
class wxWindow;

// Returns whether an item was chosen.
bool PopupMenuThenRun(wxWindow& window, wxMenu& menu, const wxPoint& at);
