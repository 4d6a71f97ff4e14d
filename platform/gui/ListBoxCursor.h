#pragma once

// A list box that takes the keyboard with no row selected gets its first row selected by the
// toolkit, as if the user had chosen it. Placing the keyboard cursor on the first row without
// selecting it keeps the list unselected until the user picks a row; the arrow keys still start
// from the top.

class wxListBox;

// Does nothing on an empty list or on other toolkits.
void PlaceCursorWithoutSelection(wxListBox& list);
