// The graph properties and the value table of a diagram window (the class's other files: see
// TQMGraphControl.h).

#include "diagram/gui/TQMGraphControl.h"

#include "controls/MyMacroRecorder.h"
#include "diagram/gui/DiagramServices.h"
#include "diagram/gui/TQMGraphDlg.h"
#include "diagram/gui/TQMWerteDlg.h"
#include "document/GraphXml.h"
#include "document/LabelsXml.h"
#include "platform/gui/WindowBuildProgress.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Edits a graph's attributes and points through copies, and stores them when the dialogs are
// accepted. EditGraphProperties fills a GraphData, runs the properties dialog or goes straight to
// the value table, then stores the graph and records a macro command. The value table works on
// text: FillValueTable exports the points into it and RunValueTable imports the edited text. The
// graph number is noted before a dialog and selected again after it, so that the result reaches
// the graph that was being edited. An undo entry is pushed ahead of the import and dropped again
// if nothing comes of it.
constexpr int HelpGraphProperties = 3004;
constexpr int HelpValueTable = 3015;
// The value table's progress bar: turning the points into text, then laying the text out.
constexpr int ExportPart = 50;

// Face names are compared by their characters, with case counting, not by pointer.
bool SameFont(const FontRec& a, const FontRec& b) {
    return a.Size == b.Size && a.Style == b.Style && a.Color == b.Color &&
           wcscmp(a.FaceName.c_str(), b.FaceName.c_str()) == 0;
}

void GiveBackFreedMemory() {
#ifdef __GLIBC__
    // The 0 asks glibc to keep no spare room at the top of the heap. With another C library the
    // function does nothing.
    malloc_trim(0);
#endif
}

void ShowExclamation(const wxString& text) {
    GetDiagramServices().ShowMessage(text, "Quarvelmatix", wxOK | wxICON_EXCLAMATION);
}

}  // namespace

// Counts from 1, so that 0 can stand for a window without graphs; ReselectGraph ignores that 0.
int TQMGraphControl::CurrentGraphNumber() const {
    const GraphManagerObj& graphs = DiagData.Graphs;
    return graphs.HasGraphs() ? graphs.Graphs().Index() + 1 : 0;
}

void TQMGraphControl::ReselectGraph(int number) {
    if (number > 0 && DiagData.Graphs.HasGraphs()) DiagData.Graphs.SelectGraph(number);
}

void TQMGraphControl::DropPushedUndo(bool pushed) {
    // Removes the entry only while it is the newest: with 5 entries and UndoIndex 5, the one at
    // index 4 goes and UndoIndex becomes 4. With UndoIndex 3 of 5 the list is left alone.
    if (!pushed || UndoIndex <= 0 || UndoIndex != UndoList.Count()) return;
    if (UndoList.Select(UndoIndex - 1)) UndoList.DeleteCurrent();
    --UndoIndex;
}

void TQMGraphControl::OnGraphOptions() { EditGraphProperties(false, false); }

// The flags give three uses: (false, false) opens the properties, (false, true) goes directly to
// the points of the current graph, and (true, false) builds a new graph from values. Without
// graphs just the last one proceeds.
void TQMGraphControl::EditGraphProperties(bool newGraph, bool valueTable) {
    GraphManagerObj& graphs = DiagData.Graphs;
    if (!graphs.HasGraphs() && !newGraph) return;
    const int number = CurrentGraphNumber();

    GraphData r;
    r.LegendFont = DiagData.FontLegend;
    r.LegendFrame = DiagData.LegendFrame;
    if (!newGraph) {
        const GraphDataObj& w = graphs.WorkingGraphAttributes();
        r.Symbol = static_cast<uint16_t>(w.Symbol);
        r.Options = static_cast<uint16_t>(w.Options);
        r.Style = w.Style;
        r.Colour = w.Color;
        r.XIndex1 = w.XAxisIndex[0];
        r.XIndex2 = w.XAxisIndex[1];
        r.YIndex1 = w.YAxisIndex[0];
        r.YIndex2 = w.YAxisIndex[1];
        r.Name = w.Name.c_str();
        const wxString info = w.FileName.c_str()[0]
                                  ? _("In File :") + wxString(w.FileName.c_str())
                                  : wxString::Format(_("Number points") + ":%u",
                                                     graphs.WorkingGraph().PointCount);
        r.Info = info.wc_str();
    } else {
        GetDiagramServices().NewGraphDefaults(r.Symbol, r.Options, r.Style);
        // A new graph starts out shown in both diagrams.
        r.Options |= GraphDataObj::OptPlot1 | GraphDataObj::OptPlot2;
    }

    // This starting value lets a call that skips the properties dialog run on into the value
    // table.
    int result = TQMGraphDlg::ResultValues;
    if (!valueTable) {
        TQMGraphDlg dialog(&r);
        const wxString title = newGraph ? _("New graph from values") : _("Graph properties");
        if (!dialog.Create(GetDiagramServices().GetTopWindow(), HelpGraphProperties, title)) return;
        // A new graph needs points, so the buttons that would accept it without values are
        // disabled.
        for (int id : {wxID_OK, wxID_YES})
            if (wxWindow* button = dialog.FindWindow(id)) button->Enable(!newGraph);
        result = dialog.ShowModal();
    }
    ReselectGraph(number);

    // Only the request to edit points is refused for a linked graph; its other properties can
    // still be changed.
    if (result == TQMGraphDlg::ResultValues && (r.Options & GraphDataObj::OptLinked)) {
        ShowExclamation(_("Data points of graph in external text file cannot be modified here !"));
        return;
    }
    int values = wxID_CANCEL;
    bool pushed = false;
    if (result == TQMGraphDlg::ResultValues) {
        // Pushed before the table opens, because an accepted table changes the graphs at once.
        // When an existing graph's table was opened from the properties dialog and is then
        // cancelled, the entry stays: the attributes chosen there are still stored below.
        pushed = Undo.PushDiagramUndo(UndoPartData);
        values = EditValueTable(r.Name.c_str(), newGraph);
        // Nothing of a cancelled or refused value table stays in the undo list.
        if (values != wxID_OK && !newGraph && valueTable) {
            DropPushedUndo(pushed);
            return;
        }
    }
    // Tested ahead of the cancel check, so closing the dialog of a new graph also shows this
    // message.
    if (newGraph && result != TQMGraphDlg::ResultValues) {
        ShowExclamation(_("No or not enough values for graph !"));
        return;
    }
    if (result == wxID_CANCEL) return;
    if (newGraph && values != wxID_OK) {
        DropPushedUndo(pushed);
        return;
    }

    // The value table path has already pushed its entry, so one edit does not take two undo steps.
    if (result != TQMGraphDlg::ResultValues) Undo.PushDiagramUndo(UndoPartData);
    if (!newGraph && values != wxID_OK) graphs.LoadCurrent();

    GraphDataObj g;
    if (graphs.HasGraphs())
        graphs.Graphs().Current().CopyTo(g, true);
    else
        graphs.WorkingGraph().CopyTo(g, true);
    // Taken before the legend font and frame are overwritten; it serves as the reference for the
    // recorded legend and for deciding whether anything changed.
    const DiagDataBaseObj before = DiagData;

    bool changed = true;
    if (!valueTable) {
        DiagData.FontLegend = r.LegendFont;
        DiagData.LegendFrame = r.LegendFrame;
        g.Symbol = static_cast<int16_t>(r.Symbol);
        g.Style = r.Style;
        g.Options = static_cast<int16_t>(r.Options);
        g.XAxisIndex[0] = r.XIndex1;
        g.XAxisIndex[1] = r.XIndex2;
        g.YAxisIndex[0] = r.YIndex1;
        g.YAxisIndex[1] = r.YIndex2;
        // A colour of 0 counts as not chosen and leaves the graph's colour as it is.
        if (r.Colour != 0) g.Color = r.Colour;
        // An unchanged name is not asked about, since the graph would collide with itself.
        // Refusing the question cancels the rest, although the legend settings are already taken
        // over.
        if (newGraph || wcscmp(r.Name.c_str(), g.Name.c_str()) != 0) {
            if (AskUniqueGraphName(r.Name, nullptr) != wxID_OK) result = wxID_CANCEL;
        }
    }

    if (result == wxID_OK || result == TQMGraphDlg::ResultAll ||
        result == TQMGraphDlg::ResultValues) {
        if (!valueTable) g.SetName(r.Name.c_str());
        MyMacroRecorder& recorder = CurrentMacroRecorder();
        std::unique_ptr<GraphDataObj> f;
        if (recorder.Recording() && graphs.HasGraphs()) {
            f = std::make_unique<GraphDataObj>();
            // Copied before StoreCurrent, so that the recorder has the former attributes to set
            // against the stored ones.
            graphs.Graphs().Current().CopyTo(*f, true);
        }
        graphs.StoreCurrent(g, result == TQMGraphDlg::ResultAll, true);
        graphs.LoadCurrent();
        if (QMXmlNode* command = f ? recorder.AddCommand(newGraph ? L"CMD_ADDGRAPH"
                                                                  : L"CMD_MODIFYGRAPH",
                                                         GetId())
                                   : nullptr) {
            // This copy was made after the table's import and already holds the new points; a
            // count of 0 keeps them from passing as the old ones.
            if (result == TQMGraphDlg::ResultValues && values == wxID_OK) f->PointCount = 0;
            command->AddProperty(L"allgraphs",
                                 result == TQMGraphDlg::ResultAll ? L"1" : L"0");
            WriteGraphXml(graphs.Graphs().Current(), *command, f.get());
            WriteLegendXml(DiagData, *command, &before);
        }
    } else {
        // A cancelled name question: what was already taken over (the graph added by the
        // value table, the legend font and frame) stays, so the document must know it changed.
        changed = values == wxID_OK || !SameFont(DiagData.FontLegend, before.FontLegend) ||
                  DiagData.LegendFrame != before.LegendFrame;
    }
    DiagData.AkGraph = CurrentGraphNumber();
    GraphsChanged();
    InvalidateContent();
    if (changed) {
        // The ranges are adjusted only for a real change; the redraw above happens either way.
        AutoAdjustRanges();
        NotifyModified();
    }
}

bool TQMGraphControl::FillValueTable(TQMWerteDlg& dialog, ZTPStr& text, const wxString& title, bool newGraph) {
    // A large graph takes long to turn into text and lay out: past the progress show delay a
    // progress dialog shows, whose Cancel ends the table before it opens.
    wxWindow* top = GetDiagramServices().GetTopWindow();
    WindowBuildProgress progress(top, wxTheApp->GetAppDisplayName(), title, 1);
    wxBusyCursor busy;
    if (!newGraph) {
        GraphManagerObj& graphs = DiagData.Graphs;
        // Rows written count toward the first half of the bar and characters laid out toward the
        // second. A false from Reach stops the export, and the table is then not opened.
        progress.Phase(graphs.WorkingGraph().PointCount, 0, ExportPart);
        if (!graphs.ExportText(nullptr, &text, false, false, false, GetDiagramServices().NumberFormat() == 0,
                               [&](unsigned rows) { return progress.Reach(rows); }))
            return false;
        progress.Phase(text.Length(), ExportPart, 100);
    }
    return dialog.Create(top, HelpValueTable, title, [&](std::size_t characters) { return progress.Reach(characters); });
}

int TQMGraphControl::EditValueTable(const wchar_t* graphName, bool newGraph) {
    // The work sits in a function of its own so that the dialog and its text are destroyed before
    // the memory is given back.
    const int result = RunValueTable(graphName, newGraph);
    // The text and the lines of a large table were many small blocks, which the allocator keeps
    // for later use unless told to give them back.
    GiveBackFreedMemory();
    return result;
}

int TQMGraphControl::RunValueTable(const wchar_t* graphName, bool newGraph) {
    GraphManagerObj& graphs = DiagData.Graphs;
    if (!graphs.HasGraphs() && !newGraph) return wxID_CANCEL;
    const int number = CurrentGraphNumber();
    graphs.LoadCurrent();

    wxString title = _("Modify data points");
    if (graphName && graphName[0]) title += " - " + wxString(graphName);
    ZTPStr text;
    // Stays at cancel when building the table is broken off, so callers need no separate case for
    // that.
    int result = wxID_CANCEL;
    {
        // The dialog writes into text through this pointer, so text is declared outside the block
        // and outlives it. The dialog itself is gone before the import starts.
        TQMWerteDlg dialog(&text);
        if (FillValueTable(dialog, text, title, newGraph)) result = dialog.ShowModal();
    }
    ReselectGraph(number);
    if (result == wxID_OK) {
        bool read;
        {
            wxBusyCursor busy;
            read = graphs.ImportText(nullptr, text.c_str(), true, newGraph, false, false);
        }
        if (!read) {
            ShowExclamation(_("Invalid entry !"));
            // Unreadable text counts as a cancelled table, which lets EditGraphProperties drop its
            // undo entry on the same path.
            result = wxID_CANCEL;
        } else {
            GraphsChanged();
        }
    }
    return result;
}
