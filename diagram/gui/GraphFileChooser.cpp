/*
 * Sends a request for a graph file to the installed function, or to the toolkit's dialog while
 * that function is empty. The test comes first because calling an empty std::function throws.
 */
#include "diagram/gui/GraphFileChooser.h"

#include <wx/filedlg.h>
#include <wx/intl.h>

namespace {

bool ToolkitChooser(wxWindow* parent, const wxString& message, bool save, wxString& path) {
    wxFileDialog dialog(parent, message, wxString(), wxString(), "*.grd",
                        save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // "*" rather than "*.*": on Linux the latter hides names without an extension.
    dialog.SetWildcard(_("GRD Files (*.grd)|*.grd|All Files (*)|*"));
    // On cancel the caller's path keeps its old value.
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath();
    return true;
}

// Built at first use, so it is ready even for a call made during static initialisation.
GraphFileChooser& Installed() {
    static GraphFileChooser chooser;
    return chooser;
}

}  // namespace

bool ChooseGraphFile(wxWindow* parent, const wxString& message, bool save, wxString& path) {
    const GraphFileChooser& chooser = Installed();
    return chooser ? chooser(parent, message, save, path) : ToolkitChooser(parent, message, save, path);
}

GraphFileChooser SetGraphFileChooser(GraphFileChooser chooser) {
    GraphFileChooser previous = std::move(Installed());
    Installed() = std::move(chooser);
    return previous;
}
