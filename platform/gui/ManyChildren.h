#pragma once

// A window with thousands of children (the function editor's page windows) meets two costs of
// the toolkit that grow with the number of siblings, so that adding N children costs time in N
// squared:
// - a child added to a realized window is realized at once, and each realization looks up
//   styles while the row of siblings waits to be restyled;
// - every child added or shown marks all its siblings' styles for recomputing.
// These calls keep both costs to the one window concerned.

class wxWindow;

// Hides the window and gives up its native window until the next Show: children added
// meanwhile are realized together, once, when it is shown again. Elsewhere than on GTK the
// window is only hidden.
void HideAndRelease(wxWindow& window);

// Whether the window is shown with its parent. One left out has no native window until it is
// let in again; it stays shown as far as the program is concerned. Elsewhere than on GTK the
// window is always shown with its parent.
void SetChildVisible(wxWindow& window, bool visible);
bool IsChildVisible(const wxWindow& window);

// Takes the window's style out of its parent's, so that adding or showing its siblings leaves it
// alone. For windows that paint themselves and set their own font and colours; they no longer
// inherit the theme's from the parent. Does nothing elsewhere than on GTK.
void StyleApart(wxWindow& window);
