/*
 * Window control that draws one or two diagrams from a single list of graphs and handles their
 * mouse, key, menu and macro commands. The main constructor copies the stored settings, connects
 * parser, functions and graphs, and lays out both diagrams. Drawing reads the stored graphs
 * through a cache and loads one as the working graph only when its drawing has to be made anew.
 * The working graph is shared, so workingGraph_ records what it holds and SelectGraphNumber can
 * skip loading it twice. GraphsChanged raises graphGeneration_, which outdates both the cached
 * drawings and that record.
 */
#include "diagram/gui/TQMGraphControl.h"

#include "controls/MyMacroRecorder.h"
#include "diagram/DiagramMetrics.h"
#include "diagram/SaturatingInt.h"
#include "diagram/gui/DCPainter.h"
#include "diagram/gui/DiagramCursors.h"
#include "diagram/gui/QMGraphDropTarget.h"
#include "diagram/gui/DiagramServices.h"

#include "expr/FunctionArrObj.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/xrc/xmlres.h>

#include <cwchar>
#include <iterator>
#include <utility>

// Creation by class name uses the default constructor, so that one has to leave an object that
// works without a window.
wxIMPLEMENT_DYNAMIC_CLASS(TQMGraphControl, TQMTabControl);

// clang-format off
wxBEGIN_EVENT_TABLE(TQMGraphControl, TQMTabControl)
    EVT_PAINT(TQMGraphControl::OnPaint)
    EVT_SIZE(TQMGraphControl::OnSize)
    EVT_SET_FOCUS(TQMGraphControl::OnSetFocus)
    EVT_KILL_FOCUS(TQMGraphControl::OnKillFocus)
    EVT_MOUSE_CAPTURE_LOST(TQMGraphControl::OnCaptureLost)
    EVT_LEFT_DOWN(TQMGraphControl::OnLeftDown)
    EVT_LEFT_UP(TQMGraphControl::OnLeftUp)
    EVT_MOTION(TQMGraphControl::OnMotion)
    EVT_RIGHT_UP(TQMGraphControl::OnRightUp)
    EVT_LEFT_DCLICK(TQMGraphControl::OnLeftDClick)
    EVT_SET_CURSOR(TQMGraphControl::OnSetCursor)
    EVT_KEY_DOWN(TQMGraphControl::OnKeyDown)
    EVT_MENU(wxID_UNDO, TQMGraphControl::OnUndo)
    EVT_MENU(wxID_REDO, TQMGraphControl::OnRedo)
    EVT_UPDATE_UI(wxID_UNDO, TQMGraphControl::OnUpdateUndo)
    EVT_UPDATE_UI(wxID_REDO, TQMGraphControl::OnUpdateRedo)
    EVT_MENU(XRCID("ICM_MOVELEGEND"), TQMGraphControl::OnMoveLegend)
    EVT_MENU(XRCID("CMD_MOVELABEL"), TQMGraphControl::OnMoveLabel)
    EVT_MENU(XRCID("ICM_ADDLABEL"), TQMGraphControl::OnAddLabel)
    EVT_MENU(XRCID("ICM_LABELOPTIONS"), TQMGraphControl::OnLabelOptions)
    EVT_MENU(XRCID("ICM_SELECTLABEL"), TQMGraphControl::OnSelectLabel)
    EVT_MENU(XRCID("CMD_DELLABEL"), TQMGraphControl::OnDeleteLabel)
    EVT_MENU(XRCID("CMD_DELALLLABELS"), TQMGraphControl::OnDeleteAllLabels)
    EVT_MENU(XRCID("CMD_SHOWLABELS"), TQMGraphControl::OnShowLabels)
    EVT_MENU(XRCID("CMD_LEGENDONTOP"), TQMGraphControl::OnLegendOnTop)
    EVT_MENU(XRCID("ICM_DELDIAG"), TQMGraphControl::OnDeleteDiagram)
    // The diagram menu, the edit items and the macro-only commands.
    EVT_MENU(wxID_COPY, TQMGraphControl::OnCopy)
    EVT_MENU(wxID_CUT, TQMGraphControl::OnCut)
    EVT_MENU(wxID_PASTE, TQMGraphControl::OnPaste)
    EVT_UPDATE_UI(wxID_COPY, TQMGraphControl::OnUpdateCopy)
    EVT_UPDATE_UI(wxID_CUT, TQMGraphControl::OnUpdateCut)
    EVT_UPDATE_UI(XRCID("CMD_ZOOMIN"), TQMGraphControl::OnUpdateFocused)
    EVT_UPDATE_UI(XRCID("CMD_GRAPHMENU"), TQMGraphControl::OnUpdateFocused)
    EVT_UPDATE_UI(XRCID("CMD_LABELMENU"), TQMGraphControl::OnUpdateFocused)
    EVT_UPDATE_UI(XRCID("CMD_DIAGPROPMENU"), TQMGraphControl::OnUpdateFocused)
    EVT_UPDATE_UI(XRCID("CMD_MARKMENU"), TQMGraphControl::OnUpdateWithGraphs)
    EVT_MENU(XRCID("CMD_SECONDDIAGRAM"), TQMGraphControl::OnSecondDiagram)
    EVT_UPDATE_UI(XRCID("CMD_SECONDDIAGRAM"), TQMGraphControl::OnUpdateSecondDiagram)
    EVT_MENU(XRCID("CMD_POSTPROC"), TQMGraphControl::OnPostProc)
    EVT_UPDATE_UI(XRCID("CMD_POSTPROC"), TQMGraphControl::OnUpdatePostProc)
    EVT_MENU(XRCID("CMD_AUTOX"), TQMGraphControl::OnAutoX)
    EVT_UPDATE_UI(XRCID("CMD_AUTOX"), TQMGraphControl::OnUpdateAutoX)
    EVT_MENU(XRCID("CMD_AUTOY"), TQMGraphControl::OnAutoY)
    EVT_UPDATE_UI(XRCID("CMD_AUTOY"), TQMGraphControl::OnUpdateAutoY)
    EVT_MENU(XRCID("CMD_INCREASE"), TQMGraphControl::OnIncrease)
    EVT_UPDATE_UI(XRCID("CMD_INCREASE"), TQMGraphControl::OnUpdateFocused)
    EVT_MENU(XRCID("CMD_DECREASE"), TQMGraphControl::OnDecrease)
    EVT_UPDATE_UI(XRCID("CMD_DECREASE"), TQMGraphControl::OnUpdateFocused)
    EVT_MENU(XRCID("ICM_FOURDIALOG"), TQMGraphControl::OnFourierCommand)
    EVT_UPDATE_UI(XRCID("ICM_FOURDIALOG"), TQMGraphControl::OnUpdateFourier)
    EVT_MENU(XRCID("ICM_DIAGRAMOPTIONS"), TQMGraphControl::OnDiagramOptions)
    EVT_UPDATE_UI(XRCID("ICM_DIAGRAMOPTIONS"), TQMGraphControl::OnUpdateFocused)
    EVT_UPDATE_UI(XRCID("CMD_DELLABEL"), TQMGraphControl::OnUpdateFocused)
    EVT_UPDATE_UI(XRCID("CMD_DELALLLABELS"), TQMGraphControl::OnUpdateLabels)
    EVT_UPDATE_UI(XRCID("CMD_SHOWLABELS"), TQMGraphControl::OnUpdateLabels)
    EVT_UPDATE_UI(XRCID("CMD_MOVELABEL"), TQMGraphControl::OnUpdateMoveLabel)
    EVT_UPDATE_UI(XRCID("ICM_LABELOPTIONS"), TQMGraphControl::OnUpdateFocused)
    EVT_UPDATE_UI(XRCID("ICM_ADDLABEL"), TQMGraphControl::OnUpdateFocused)
    EVT_UPDATE_UI(XRCID("ICM_SELECTLABEL"), TQMGraphControl::OnUpdateLabels)
    EVT_MENU(XRCID("CMD_MARK"), TQMGraphControl::OnMark)
    EVT_UPDATE_UI(XRCID("CMD_MARK"), TQMGraphControl::OnUpdateMark)
    EVT_MENU(XRCID("CMD_PEAK"), TQMGraphControl::OnTracePeak)
    EVT_UPDATE_UI(XRCID("CMD_PEAK"), TQMGraphControl::OnUpdateWithGraphs)
    EVT_MENU(XRCID("CMD_MIN"), TQMGraphControl::OnTraceMin)
    EVT_UPDATE_UI(XRCID("CMD_MIN"), TQMGraphControl::OnUpdateWithGraphs)
    EVT_MENU(XRCID("CMD_MAX"), TQMGraphControl::OnTraceMax)
    EVT_UPDATE_UI(XRCID("CMD_MAX"), TQMGraphControl::OnUpdateWithGraphs)
    EVT_MENU(XRCID("CMD_LEFT"), TQMGraphControl::OnTraceFirst)
    EVT_UPDATE_UI(XRCID("CMD_LEFT"), TQMGraphControl::OnUpdateWithGraphs)
    EVT_MENU(XRCID("CMD_RIGHT"), TQMGraphControl::OnTraceLast)
    EVT_UPDATE_UI(XRCID("CMD_RIGHT"), TQMGraphControl::OnUpdateWithGraphs)
    EVT_UPDATE_UI(XRCID("CMD_LEGENDONTOP"), TQMGraphControl::OnUpdateLegendOnTop)
    EVT_UPDATE_UI(XRCID("ICM_MOVELEGEND"), TQMGraphControl::OnUpdateMoveLegend)
    EVT_MENU(XRCID("CMD_DELETEALLGRAPHS"), TQMGraphControl::OnDeleteAllGraphs)
    EVT_UPDATE_UI(XRCID("CMD_DELETEALLGRAPHS"), TQMGraphControl::OnUpdateWithGraphs)
    EVT_MENU(XRCID("CMD_DELETEGRAPH"), TQMGraphControl::OnDeleteGraph)
    EVT_UPDATE_UI(XRCID("CMD_DELETEGRAPH"), TQMGraphControl::OnUpdateWithGraphs)
    EVT_MENU(XRCID("CMD_GRAPHCOPY"), TQMGraphControl::OnGraphCopy)
    EVT_UPDATE_UI(XRCID("CMD_GRAPHCOPY"), TQMGraphControl::OnUpdateWithGraphs)
    EVT_MENU(XRCID("ICM_GRAPHVALUETABLE"), TQMGraphControl::OnGraphValueTable)
    EVT_UPDATE_UI(XRCID("ICM_GRAPHVALUETABLE"), TQMGraphControl::OnUpdateWithGraphs)
    EVT_MENU(XRCID("ICM_GRAPHFROMVALUES"), TQMGraphControl::OnGraphFromValues)
    EVT_UPDATE_UI(XRCID("ICM_GRAPHFROMVALUES"), TQMGraphControl::OnUpdateFocused)
    EVT_MENU(XRCID("ICM_LOADGRAPH"), TQMGraphControl::OnLoadGraphCommand)
    EVT_UPDATE_UI(XRCID("ICM_LOADGRAPH"), TQMGraphControl::OnUpdateFocused)
    EVT_MENU(XRCID("ICM_SAVEGRAPH"), TQMGraphControl::OnSaveGraphCommand)
    EVT_UPDATE_UI(XRCID("ICM_SAVEGRAPH"), TQMGraphControl::OnUpdateWithGraphs)
    EVT_MENU(XRCID("ICM_GRAPHOPTIONS"), TQMGraphControl::OnGraphOptionsCommand)
    EVT_UPDATE_UI(XRCID("ICM_GRAPHOPTIONS"), TQMGraphControl::OnUpdateWithGraphs)
    EVT_MENU(XRCID("CMD_SELECTDIAGRAM"), TQMGraphControl::OnPlaySelectDiagram)
    EVT_MENU(XRCID("CMD_ADDGRAPH"), TQMGraphControl::OnPlayGraphCommand)
    EVT_MENU(XRCID("CMD_MODIFYGRAPH"), TQMGraphControl::OnPlayGraphCommand)
    EVT_MENU(XRCID("CMD_SELECTGRAPH"), TQMGraphControl::OnPlaySelectGraph)
    EVT_MENU(XRCID("CMD_MODIFYDIAGRAM"), TQMGraphControl::OnPlayDiagramCommand)
    EVT_MENU(XRCID("CMD_MODIFYFOURIERSETTINGS"), TQMGraphControl::OnPlayDiagramCommand)
    EVT_MENU(XRCID("CMD_MODIFYLEGEND"), TQMGraphControl::OnPlayDiagramCommand)
    EVT_MENU(XRCID("CMD_ADDLABEL"), TQMGraphControl::OnPlayDiagramCommand)
    EVT_MENU(XRCID("CMD_MODIFYLABEL"), TQMGraphControl::OnPlayDiagramCommand)
    EVT_MENU(XRCID("CMD_SELECTLABEL"), TQMGraphControl::OnPlaySelectLabel)
wxEND_EVENT_TABLE()
// clang-format on

TQMGraphControl::TQMGraphControl() {
    // Here there is no stored record to copy: the settings stay at their defaults, and the
    // diagrams get no Setup and no layout as they do in the other constructor.
    DiagData.SetDefaults();
    Parser.SetNumFormat(DefaultNumListFormat);
    ConstructDiagrams();
}

// Shared by both constructors, which set the parser's number format before calling it. The undo
// callbacks capture this, so the control must stay at its address for as long as Undo can call
// them.
void TQMGraphControl::ConstructDiagrams() {
    Undo.AfterUndoRedo = [this] { AfterUndoRedo(); };
    Undo.CurrentPlace = [this] { return PagePlace(); };
    Undo.MoveToPlace = [this](const WindowPlace& place) { MoveToPagePlace(place); };
    for (QMDiagObj* d : {&Diagram1, &Diagram2}) {
        // Both diagrams use the control's own parser. DescribeWorkingGraph reaches the function
        // list through this pointer, so a change of parser has to reach both.
        d->WindowParser = &Parser;
        d->NumberMode = GetDiagramServices().NumberFormat();
        d->SetScale(1.0);
        d->TraceMarker.SetScale(1.0);
        d->RefMarker.SetScale(1.0);
    }
    FunctionMenu.Scale = 1.0;
    FunctionMenu.FontScale = 13.0f;
}

// Takes the number notation from the document's parser but keeps a parser of its own.
// wxWANTS_CHARS is added to the given style so that keys such as Tab and Enter reach OnKeyDown
// instead of being used for dialog navigation.
TQMGraphControl::TQMGraphControl(wxWindow* parent, wxWindowID id, DiagDataObj& stored,
                                 ParserObj& documentParser, const wxPoint& pos,
                                 const wxSize& size, long style, const wxString& name)
    : TQMTabControl(parent, id, pos, size, style | wxWANTS_CHARS, name) {
    DiagData.SetDefaults();
    ZahlFormatObj::NumListFormat notation = documentParser.NumFormat();
    Parser.SetNumFormat(notation);
    Parser.BlankBeforeUnit = false;
    ConstructDiagrams();
    // Has to come before the steps below: the post-processing term, the axis check, the graphs,
    // the fonts and the colour are all read from DiagData.
    DiagData.CopySettings(stored, true, true);
    UndoIndex = 0;
    // The term is put into the first function, and the list handed to the parser, before
    // Graphs.Init receives that parser together with the post-processing mode.
    if (Functions.Select(0)) Functions.Current().Term = DiagData.PostProcTerm;
    Parser.SetFunctionList(&Functions);
    SetDropTarget(new QMGraphDropTarget(this));
    Selected = false;
    SelectedDiagram = 0;
    SelectedLabel = nullptr;
    DiagData.ValidateAxisScales();
    DiagData.Graphs.Init(Parser, static_cast<uint32_t>(DiagData.PostProc));
    Tracking = false;
    TrackedHandle = ResizeGeometry::Body;
    LayoutValid = MenuActive = DeletePending = Active = false;
    hasCursors_ = true;
    // Making fonts, setting up the diagrams and laying them out need a painter, and no paint event
    // is running in a constructor.
    WithOverlayPainter([&](DCPainter& dc) {
        LegendFont = Diagram1.MakeFont(DiagData.FontLegend);
        dc.SetFont(LegendFont);
        const uint32_t background = DiagData.Colour;
        for (int i = 0; i < 2; ++i) {
            QMDiagObj& d = i == 0 ? Diagram1 : Diagram2;
            // Setup wants a rectangle before there is any layout; the layout calls at the end of
            // this block follow once both diagrams are set up.
            OuterRectRec rect{0, 100, 0, 100};
            d.Setup(rect, &DiagData.Graphs, &FunctionMenu, &DiagData.Plot[i], DiagData.FontAxis,
                    DiagData.FontTitle, DiagData.FontAxisLabels, background, Parser.NumFormat(),
                    dc, nullptr, i);
        }
        // Takes LegendFont out of the painter before the layout works with it.
        dc.SetNullFont();
        ComputeLayoutMetrics(dc, 0, 0);
        RecalculateLayout(dc, false);
    });
}

// An empty entry means that this control has no text in that status field. For the others the text
// goes along with the field number, so the receiver can tell whose text is to be cleared.
TQMGraphControl::~TQMGraphControl() {
    for (int field = 0; field < static_cast<int>(std::size(statusShown_)); ++field)
        if (!statusShown_[field].empty()) GetDiagramServices().ClearStatusText(field, statusShown_[field]);
}

wxCursor* TQMGraphControl::CrossCursor() { return OwnCursor(crossCursor_, "IDC_FADENKREUZ"); }
wxCursor* TQMGraphControl::HandCursor() { return OwnCursor(handCursor_, "IDC_QMHAND"); }

// Loads the cursor on first use and keeps it for later calls. The result is null as long as
// hasCursors_ is false, and the control stays the owner, so callers must not delete it.
wxCursor* TQMGraphControl::OwnCursor(std::unique_ptr<wxCursor>& cursor, const char* name) {
    if (!cursor && hasCursors_) cursor = std::make_unique<wxCursor>(LoadDiagramCursor(name));
    return cursor.get();
}

// Null while there are no graphs, so callers have to test the result before using it as text.
const wchar_t* TQMGraphControl::GetCurrentGraphName() {
    if (!DiagData.Graphs.HasGraphs()) return nullptr;
    return DiagData.Graphs.WorkingGraphAttributes().Name;
}

GraphDataObj* TQMGraphControl::FindGraphByName(const wchar_t* name) {
    return DiagData.Graphs.FindGraphByName(name);
}

void TQMGraphControl::SetActive(bool active) {
    // Repeated calls with the same state end here and cause no redraw.
    if (Active == active) return;
    Active = active;
    // Only the frame's colour changes; the content is drawn anew with it.
    InvalidateContent();
}

void TQMGraphControl::DrawWindowFrame(Painter& dc, bool fill, bool referenceSize) {
    // Colours are packed with red in the lowest byte, then green, then blue. The pen value
    // 0x0000FF below is therefore red for the active window, against black for an inactive one.
    const uint32_t window = [] {
        const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
        return static_cast<uint32_t>(c.Red() | (c.Green() << 8) | (c.Blue() << 16));
    }();
    dc.SetBrush(fill ? BrushRec{window, BrushStyle::Solid} : BrushRec{});
    dc.SetPen({Active ? 0x0000FFu : 0x000000u, 1, PenStyle::Solid});
    const PaintSize page = GetPageSize(referenceSize);
    dc.DrawRectangle(0, 0, page.width, page.height);
    dc.SetNullPen();
}

// Each graph is drawn into the first diagram, the second or both, as its options say. A cache key
// made of the graph, its position, the plot settings, the post-processing and graphGeneration_
// decides whether the earlier drawing can be used. Whatever else comes to affect the look of a
// graph has to go into that key as well, or an old drawing would stay on screen.
void TQMGraphControl::DrawGraphs(Painter& dc) {
    GraphManagerObj& graphs = DiagData.Graphs;
    if (!graphs.HasGraphs()) return;
    const bool second = SecondDiagramOn();
    // Read through the constant list: the working graph is loaded below only where needed.
    const DatFeldObj& list = std::as_const(graphs).Graphs();
    const int current = list.Index();
    int index = 0;
    bool loaded = false;
    // The stored graphs are read directly; a graph is made the working graph (copied and
    // post-processed) only when its cached drawing cannot be used.
    for (const GraphDataObj& g : list) {
        // Set before drawInto, because the key is made from Plot and the drawing uses the current
        // axes. An index above 4 is not taken over and leaves the axis as it was.
        if (g.XAxisIndex[0] <= 4) DiagData.Plot[0].XAxis.Current = g.XAxisIndex[0];
        if (g.YAxisIndex[0] <= 4) DiagData.Plot[0].YAxis.Current = g.YAxisIndex[0];
        auto drawInto = [&](QMDiagObj& diag, int which) {
            const GraphDrawingKey key = MakeGraphDrawingKey(
                g, index, which, diag, DiagData.Plot[which], DiagData.PostProc,
                DiagData.PostProcTerm, DiagData.Colour, graphGeneration_);
            // Pens, splines and symbols reach past the points they join: nothing of a graph
            // may show outside its plot area.
            dc.SetClipRect(diag.Left, diag.Top, SaturateToInt(diag.Right - diag.Left + 1.0),
                           SaturateToInt(diag.Bottom - diag.Top + 1.0));
            // The callback runs when the drawing has to be made. The flag loaded is shared by both
            // diagrams, so a graph shown in both is loaded and post-processed at most once.
            graphCache_.Draw(key, dc, [&](Painter& p) {
                if (!loaded) {
                    // The working graph is about to be replaced, so the record of what it held
                    // must no longer count; otherwise SelectGraphNumber could skip a load it
                    // needs.
                    workingGraph_.valid = false;
                    // SelectGraph counts from 1 while index counts from 0; the same holds for
                    // current below.
                    graphs.SelectGraph(index + 1);
                    graphs.ApplyPostProcessor(Parser);
                    loaded = true;
                }
                diag.DrawCurrentGraph(g.Color, p, DiagData.Colour);
            });
            // Without this, whatever is drawn afterwards would still be cut to this plot area.
            dc.ResetClip();
        };
        // Reset for each graph, since loading the previous one says nothing about this one.
        loaded = false;
        if (g.Options & GraphDataObj::OptPlot1) drawInto(Diagram1, 0);
        if (second && (g.Options & GraphDataObj::OptPlot2)) {
            if (g.XAxisIndex[1] <= 4) DiagData.Plot[1].XAxis.Current = g.XAxisIndex[1];
            if (g.YAxisIndex[1] <= 4) DiagData.Plot[1].YAxis.Current = g.YAxisIndex[1];
            drawInto(Diagram2, 1);
        }
        // A cache miss moved the selection to the graph being drawn, so the one chosen before is
        // selected and post-processed again. After a hit, or when the chosen graph itself was
        // drawn, the index has not moved and this costs nothing.
        if (list.Index() != current) {
            graphs.SelectGraph(current + 1);
            graphs.ApplyPostProcessor(Parser);
        }
        ++index;
    }
    // By now index equals the number of graphs, so drawings kept for positions past the end of the
    // list can go.
    graphCache_.Trim(static_cast<std::size_t>(index));
}

void TQMGraphControl::DrawMarkers(Painter& dc) {
    Diagram1.TraceMarker.Draw(dc, false);
    Diagram1.RefMarker.Draw(dc, false);
    if (!SecondDiagramOn()) return;
    Diagram2.TraceMarker.Draw(dc, false);
    Diagram2.RefMarker.Draw(dc, false);
}

// SelectGraphNumber calls this in pairs: the markers are taken off before the graph changes and
// put back afterwards, when they belong to the new one.
void TQMGraphControl::ShowMarkers(bool show, Painter& dc) {
    Diagram1.TraceMarker.SetShown(show, dc);
    Diagram1.RefMarker.SetShown(show, dc);
    if (!SecondDiagramOn()) return;
    Diagram2.TraceMarker.SetShown(show, dc);
    Diagram2.RefMarker.SetShown(show, dc);
}

// Two records that describe nothing also compare equal, so a caller has to test valid as well, as
// SelectGraphNumber does.
bool TQMGraphControl::WorkingGraphRecord::operator==(const WorkingGraphRecord& o) const {
    return valid == o.valid && index == o.index && generation == o.generation &&
           structure == o.structure && stored == o.stored && x == o.x && y == o.y &&
           count == o.count && options == o.options && postProcMode == o.postProcMode &&
           term == o.term;
}

// Describes what the working graph was made from, so that two descriptions can be compared instead
// of the data. The result stays invalid if index is out of range, is not the selected graph, or if
// the copy is still due; an invalid record leads to a load, which costs time but shows the right
// graph.
TQMGraphControl::WorkingGraphRecord TQMGraphControl::DescribeWorkingGraph(int index) const {
    WorkingGraphRecord r;
    const GraphManagerObj& graphs = DiagData.Graphs;
    const DatFeldObj& list = graphs.Graphs();
    if (index < 0 || index >= list.Count() || list.Index() != index || graphs.WorkingCopyDue()) return r;
    const GraphDataObj& g = list.Current();
    const GraphDataObj& working = graphs.WorkingGraph();
    // The working graph must still look like a copy of it (another graph loaded from outside
    // would show another name or size).
    if (working.PointCount != g.PointCount || std::wcscmp(working.Name, g.Name) != 0) return r;
    r.valid = true;
    r.index = index;
    r.generation = graphGeneration_;
    r.structure = list.StructureVersion();
    // The addresses serve for comparison: a list or array that was moved or replaced gives another
    // record. Values changed in place keep their addresses and are noticed through
    // graphGeneration_ alone, so such a change has to be followed by GraphsChanged.
    r.stored = &g;
    r.x = g.X.data();
    r.y = g.Y.data();
    r.count = g.PointCount;
    r.options = g.Options;
    r.postProcMode = graphs.PostProcMode;
    // The working graph is already post-processed, so a new term has to make the record differ
    // even if the stored graph is the same. Without a parser or functions the term stays empty.
    const ParserObj* parser = (SelectedDiagram == 1 ? Diagram2 : Diagram1).WindowParser;
    const FunctionArrObj* terms = parser ? parser->FunctionList() : nullptr;
    if (terms && terms->Count() > 0) r.term = terms->Current().Term.c_str();
    return r;
}

// Foretells the list index, counted from 0, at which a selection by number ends. With five graphs,
// 3 gives 2, 0 gives 1 and 6 gives 0; with a single graph the result is 0 for any n. It has to
// agree with what the diagram's own SelectGraph does, because SelectGraphNumber checks the working
// graph against this index.
int TQMGraphControl::GraphSelectedBy(int n) const {
    const int count = DiagData.Graphs.Graphs().Count();
    if (n <= 0) return count > 1 ? 1 : 0;
    return n <= count ? n - 1 : 0;
}

// Selects from a fixed start: the list is first put on its first graph, then n is applied, and an
// n of 0 or less is passed on as -1. Loading is skipped if the working graph already holds the
// target unchanged.
void TQMGraphControl::SelectGraphNumber(int n, Painter& dc) {
    GraphManagerObj& graphs = DiagData.Graphs;
    const int target = GraphSelectedBy(n);
    // True when the selection below will load a graph by itself: the diagram uses this list, the
    // list is not empty and n does not go past its end.
    const bool selectorLoads = SelectedDiag().Graphs == &graphs && graphs.HasGraphs() &&
                               (n <= 0 || n <= graphs.Graphs().Count());
    // Has to be worked out before the list is set to its first graph. DescribeWorkingGraph looks
    // at the selected index, and after that step a target other than 0 would never match.
    const bool loaded = selectorLoads && workingGraph_.valid &&
                        workingGraph_ == DescribeWorkingGraph(target);
    // The first graph's copy only stays when the selection that follows loads nothing.
    if (selectorLoads)
        graphs.Graphs().Select(0);
    else
        graphs.SelectFirst();
    ShowMarkers(false, dc);
    SelectGraph(n <= 0 ? -1 : n, dc, loaded);
    ShowMarkers(true, dc);
    // After a load the record is taken anew. If nothing was loaded, the old one is still valid,
    // since SelectGraph left it alone.
    if (selectorLoads && !loaded) workingGraph_ = DescribeWorkingGraph(target);
}

// Passes the selection on to the selected diagram and records it for a macro. The flag loaded says
// that the working graph already holds the target; any other call drops the record first, since
// the graph may be replaced.
bool TQMGraphControl::SelectGraph(int n, Painter& dc, bool loaded) {
    if (!loaded) workingGraph_.valid = false;
    const bool result = SelectedDiag().SelectGraph(n, DiagData.FontLegend.Color, dc, loaded);
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    // Not recorded are the selection by -1, which names no graph, and a number equal to AkGraph.
    // The index is written as passed in, counted from 1, and only if AddCommand returned a node.
    if (n != -1 && n != DiagData.AkGraph) {
        if (QMXmlNode* command = recorder.AddCommand(L"CMD_SELECTGRAPH", GetId()))
            command->AddProperty(L"index", std::to_wstring(n).c_str());
    }
    return result;
}

void TQMGraphControl::DrawDiagramFocusFrame(Painter& dc) {
    const double ux = dc.GetUserScaleX();
    const double uy = dc.GetUserScaleY();
    // The frame is drawn at scale 1, so its distance and line do not grow with the zoom; the
    // former scale is set again at the end. The frame lies 4 outside the diagram on each side:
    // with Left 100 and Right 300 it starts at 96 and is 208 wide, ending at 304.
    dc.SetUserScale(1.0, 1.0);
    const QMDiagObj& d = SelectedDiag();
    // A screen feedback only: output painters have no layer and draw nothing here.
    ToggleShape(InvertLayer::DottedFrame(d.Left - 4, d.Top - 4, d.Right - d.Left + 8,
                                         d.Bottom - d.Top + 8));
    dc.SetUserScale(ux, uy);
}

// For the reference size a picture page with a positive width goes before the standard one.
// Otherwise the client area counts, which is 0 by 0 as long as the window has not been created.
PaintSize TQMGraphControl::GetPageSize(bool reference) const {
    if (reference && picturePage_.width > 0) return picturePage_;
    if (reference) return ReferencePageSize(SecondDiagramOn());
    int w = 0, h = 0;
    if (GetHandle()) GetClientSize(&w, &h);
    return {w, h};
}

double TQMGraphControl::GetAspectRatio() { return DiagramAspectRatio(SecondDiagramOn()); }

// The leading :: calls the free function, which the member of the same name would otherwise hide.
// The real client size goes along in addition to the page size asked for.
void TQMGraphControl::ComputeLayoutMetrics(Painter& dc, int pageWidth, int pageHeight) {
    ::ComputeLayoutMetrics(dc, Diagram1, Diagram2, SecondDiagramOn(), pageWidth, pageHeight,
                           GetPageSize(false));
}

// Counterpart of InvalidateLayout. LayoutValid is set after the calculation, so it never announces
// a layout that is still being worked out.
void TQMGraphControl::RecalculateLayout(Painter& dc, bool referenceSize) {
    CalculateDiagrams(dc, true, referenceSize);
    LayoutValid = true;
}

// Marks the layout as outdated and asks for a redraw; nothing is calculated here. Use
// InvalidateContent alone when positions stay the same, as SetActive does.
void TQMGraphControl::InvalidateLayout() {
    LayoutValid = false;
    InvalidateContent();
}

// To be called after each change to the graphs, including values changed in place, which nothing
// else here would notice.
void TQMGraphControl::GraphsChanged() {
    // The number is part of each drawing key and of the working graph record. If it goes from 7 to
    // 8, drawings and records made under 7 no longer match and are made anew at the next use.
    ++graphGeneration_;
    // The legend and the automatic ranges may change with the graphs: laid out anew.
    InvalidateLayout();
}
