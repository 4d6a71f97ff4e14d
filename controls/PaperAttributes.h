#pragma once

#include <wx/window.h>

// Windows that stand on the page as paper (the editors and the page windows) have the window
// colour as their background unless one is set. Given as the default rather than set, it costs
// the toolkit no style sheet of its own per window, and a page may hold thousands of them.
wxVisualAttributes PaperAttributes(wxVisualAttributes attributes);
