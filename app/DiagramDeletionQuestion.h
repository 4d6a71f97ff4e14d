#pragma once
// The question asked before a diagram window is deleted. The command may delete a diagram other
// than the window the user works in (the active one, from the function editor or an equations
// window), so the question says which diagram goes: its place among the page's diagrams,
// counted from the top, and the graphs it holds.

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <string>
#include <vector>

namespace DiagramDeletionQuestion {

// The 1-based place of diagrams[index] among the diagrams (positions on the page), top to
// bottom and, on one height, left to right.
int PlaceFromTop(const std::vector<wxPoint>& diagrams, size_t index);

// The question for the diagram at `place` of `count` that holds `graphs` (names).
wxString Text(int place, int count, const std::vector<std::wstring>& graphs);

}  // namespace DiagramDeletionQuestion
