#include "app/DiagramDeletionQuestion.h"

#include <wx/intl.h>

namespace {

// A long list of names would make the question a page; the first few identify the diagram.
constexpr size_t NamesShown = 4;

wxString GraphList(const std::vector<std::wstring>& graphs) {
    wxString list;
    for (size_t n = 0; n < graphs.size() && n < NamesShown; ++n) {
        if (n > 0) list += ", ";
        list += graphs[n];
    }
    if (graphs.size() > NamesShown) list += ", ...";
    return list;
}

}  // namespace

int DiagramDeletionQuestion::PlaceFromTop(const std::vector<wxPoint>& diagrams, size_t index) {
    const wxPoint& at = diagrams[index];
    int place = 1;
    for (size_t n = 0; n < diagrams.size(); ++n) {
        const wxPoint& other = diagrams[n];
        // Diagrams lying on one another count in their order on the page.
        const bool before = other.y != at.y ? other.y < at.y : other.x != at.x ? other.x < at.x : n < index;
        if (before) ++place;
    }
    return place;
}

wxString DiagramDeletionQuestion::Text(int place, int count, const std::vector<std::wstring>& graphs) {
    wxString text = count > 1 ? wxString::Format(_("Delete diagram window %d of %d, counted from the top of the page ?"),
                                                 place, count)
                              : _("Delete the diagram window ?");
    text += "\n";
    text += graphs.empty() ? _("It holds no graphs.") : wxString::Format(_("Its graphs: %s"), GraphList(graphs));
    text += "\n\n";
    text += _("This command cannot be undone !");
    return text;
}
