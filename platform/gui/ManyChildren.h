#pragma once

// A window with thousands of children (the function editor's page windows) meets two costs of
// the toolkit that grow with the number of siblings, so that adding N children costs time in N
// squared:
// - a child added to a realized window is realized at once, and each realization looks up
//   styles while the row of siblings waits to be restyled;
// - every child added or shown marks all its siblings' styles for recomputing.
// - each child added is appended to the toolkit's lists of children by walking them.
// These calls keep the costs to the one window concerned.

#include <vector>

class wxRegion;
class wxWindow;

// Hides the window and gives up its native window until the next Show: children added
// meanwhile are realized together, once, when it is shown again. Elsewhere than on GTK the
// window is only hidden.
void HideAndRelease(wxWindow& window);

// A parent may hold back a child from the toolkit's native list of children, whose every
// append walks the whole list. A held-back child is a child like any other as far as the program
// is concerned (place, size, shown, its own children) but is not drawn and cannot take the
// keyboard until it is put into the parent. Elsewhere than on GTK nothing is held back.
//
// Called from the parent's native AddChildGTK instead of the toolkit's own.
void HoldBackNativeChild(wxWindow& child);
bool IsNativeChildHeldBack(const wxWindow& child);
// What the toolkit does for any child added: for a held-back child, or from the parent's native
// AddChildGTK for one not held back.
void PutNativeChild(wxWindow& child);
// How many children have been put so far, in any parent: a parent's list of the children it
// holds back stays true while this stays the same and it gains or loses no child.
unsigned long long NativeChildrenPut();
// Puts the window, or the ancestor held back with it, into its parent: for a window that is to
// take the keyboard.
void BringIntoNativeParent(wxWindow& window);
// The toolkit moves a parent's children with its scrolled content, but a held-back child is not
// among them: this moves it as if it were.
void ScrollHeldBackChild(wxWindow& child, int dx, int dy);

// Takes the window's style out of its parent's, so that adding or showing its siblings leaves it
// alone. For windows that paint themselves and set their own font and colours; they no longer
// inherit the theme's from the parent. Does nothing elsewhere than on GTK.
void StyleApart(wxWindow& window);

// Whether the area (client coordinates of the window) lies wholly under siblings stacked above
// the window. The toolkit paints every child of a page, one over the other, even where others
// cover it; a window that would only be painted over can leave its paint undone. Siblings count
// as covering when they are shown and draw (all page windows paint every pixel of theirs).
// Always false elsewhere than on GTK.
bool IsHiddenBySiblings(const wxWindow& window, const wxRegion& area);

// The window's children from the bottom-most to the topmost, as the screen draws them: each
// over those put into the window before it. Children held back come on top when they are let
// in: they follow the others, in the order the window lists them. Elsewhere than on GTK the
// order is the window's list.
std::vector<wxWindow*> ChildrenBottomUp(const wxWindow& parent);
