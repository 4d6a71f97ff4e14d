// Loading a graph from a graph text file and saving the current graph to one (the class's
// other files: see TQMGraphControl.h).

#include "diagram/gui/TQMGraphControl.h"

#include "diagram/DiagUndoItem.h"
#include "diagram/gui/DiagramServices.h"
#include "diagram/gui/TQMGraphladenDlg.h"
#include "diagram/gui/TQMGraphspeichernDlg.h"

#include <wx/intl.h>
#include <wx/utils.h>

namespace {

constexpr int HelpLoadGraph = 3008;
constexpr int HelpSaveGraph = 3009;

}  // namespace

void TQMGraphControl::OnLoadGraph() {
    DiagramServices& services = GetDiagramServices();
    GraphladenData r;
    int result = wxID_CANCEL;
    {
        TQMGraphladenDlg dialog(&r);
        if (dialog.Create(services.GetTopWindow(), HelpLoadGraph, _("Load graph")))
            result = dialog.ShowModal();
    }
    // Nothing happened: no undo state, no adjustment, the document stays unmodified.
    if (result != wxID_OK || r.FileName.IsEmpty()) return;

    GraphManagerObj& graphs = DiagData.Graphs;
    bool read;
    bool pushed;
    {
        wxBusyCursor busy;
        pushed = Undo.PushDiagramUndo(UndoPartData);
        // A loaded graph is drawn bold and interpolated in both diagrams, whatever the defaults
        // for new graphs say.
        read = graphs.ImportText(r.FileName.c_str(), nullptr,
                                 (r.Flags & GraphladenData::GraphladenSort) != 0, true,
                                 (r.Flags & GraphladenData::GraphladenLinked) != 0, true);
    }
    if (!read) {
        DropPushedUndo(pushed);
        services.ShowMessage(wxString::Format(_("The graph could not be loaded from \"%s\"."),
                                              wxString(r.FileName.c_str())),
                             "Quarvelmatix", wxOK | wxICON_EXCLAMATION);
        return;
    }
    DiagData.AkGraph = CurrentGraphNumber();
    GraphsChanged();
    InvalidateContent();
    AutoAdjustRanges();
    NotifyModified();
}

void TQMGraphControl::OnSaveGraph() {
    GraphManagerObj& graphs = DiagData.Graphs;
    if (!graphs.HasGraphs()) return;
    DiagramServices& services = GetDiagramServices();
    GraphspeichernData r;
    r.Flags = static_cast<uint16_t>(services.WriteFormat());
    int result = wxID_CANCEL;
    {
        TQMGraphspeichernDlg dialog(&r);
        if (dialog.Create(services.GetTopWindow(), HelpSaveGraph, _("Save graph")))
            result = dialog.ShowModal();
    }
    if (result != wxID_OK || r.FileName.IsEmpty()) return;
    services.SetWriteFormat(r.Flags);
    wxString path(r.FileName.c_str());
    // A dot anywhere, also in a folder name, counts as an extension given.
    if (path.Find('.') == wxNOT_FOUND) path += ".grd";
    bool written;
    {
        wxBusyCursor busy;
        written = graphs.ExportText(path.wc_str(), nullptr,
                                    (r.Flags & GraphspeichernData::GraphspeichernHeader) != 0,
                                    (r.Flags & GraphspeichernData::GraphspeichernTab) != 0,
                                    (r.Flags & GraphspeichernData::GraphspeichernSeparator) != 0,
                                    (r.Flags & GraphspeichernData::GraphspeichernEng) != 0);
    }
    // The path is the argument, never the format: a '%' in a file name stays text.
    if (!written)
        services.ShowMessage(wxString::Format(_("Error during graph %s save !"), path),
                             "Quarvelmatix", wxOK | wxICON_EXCLAMATION);
}
