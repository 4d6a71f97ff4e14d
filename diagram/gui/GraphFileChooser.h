#pragma once
// The file selector behind the "Browse..." buttons of the graph load and save dialogs. It is
// one replaceable step, so that tests can answer it without the toolkit's native dialog.

#include <wx/string.h>

#include <functional>

class wxWindow;

// Shows a file selector for graph text files over parent; true with the chosen path when the
// user confirms. save: a save dialog that asks before overwriting, else an open dialog for
// existing files.
using GraphFileChooser = std::function<bool(wxWindow* parent, const wxString& message, bool save,
                                            wxString& path)>;

bool ChooseGraphFile(wxWindow* parent, const wxString& message, bool save, wxString& path);
// Installs another chooser (an empty one brings back the toolkit's); returns the previous one.
GraphFileChooser SetGraphFileChooser(GraphFileChooser chooser);
