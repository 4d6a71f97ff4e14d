#pragma once
// The diagram window: a movable, resizable child window on the page of the function editor
// that shows the graphs of its working diagram data in one or two diagrams with a legend
// (the function selector), labels, trace and reference markers and a readout.
//
// The class spans several files: construction, activation and the small drawing helpers here
// (TQMGraphControl.cpp); the layout and drawing pass in TQMGraphControlCalculate.cpp; the
// painting, content cache and marker layer in TQMGraphControlPaint.cpp; printing and the
// picture copies in TQMGraphControlOutput.cpp; diagram selection and the trace readout in
// TQMGraphControlTrace.cpp; what the calculation commands ask of the window's graphs in
// TQMGraphControlGraphs.cpp; the mouse drags, zoom and legend and label moves in
// TQMGraphControlMouse.cpp; keys, focus, cursor, context menus and undo in
// TQMGraphControlInput.cpp; the label commands in TQMGraphControlLabels.cpp; the diagram
// menu's commands, their update-UI and macro playback in TQMGraphControlCommands.cpp; copy,
// paste and drop in TQMGraphControlClipboard.cpp.
//
// Markers, the focus frame and the base's handles are shapes of invert layers over the last
// full rendering of the content: moving a marker changes the layer and repaints only its
// pixels; the graphs are drawn again only when the content changed.

#include "controls/PrinterDrawable.h"
#include "controls/TQMTabControl.h"
#include "diagram/DiagramDrag.h"
#include "diagram/DiagramLabels.h"
#include "diagram/DiagramUndo.h"
#include "diagram/DiagUndoArr.h"
#include "diagram/FunkMenueObj.h"
#include "diagram/QMDiagObj.h"
#include "diagram/TQMGraphControlData.h"
#include "diagram/GraphDrawingCache.h"
#include "diagram/gui/ScreenPaintCache.h"
#include "expr/ParserBaseObj.h"
#include "platform/gui/EnhMetaFile.h"
#include "platform/gui/InvertLayer.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/image.h>

#include <complex>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DCPainter;
class wxCustomDataObject;
class wxDataObject;
class wxDataObjectComposite;
class QMXmlNode;
class wxMenu;
class TQMWerteDlg;

class TQMGraphControl : public TQMTabControl, public TQMGraphControlData, public PrinterDrawable {
public:
    // The legend is being dragged (TrackedHandle).
    static constexpr int DragLegend = DiagramDrag::DragLegend;

    // Class information only: default data, no toolkit window, no cursors, no drop target.
    TQMGraphControl();
    TQMGraphControl(wxWindow* parent, wxWindowID id, DiagDataObj& stored, ParserObj& documentParser,
                    const wxPoint& pos, const wxSize& size, long style,
                    const wxString& name = "panel");
    ~TQMGraphControl() override;

    const wchar_t* GetCurrentGraphName();
    GraphDataObj* FindGraphByName(const wchar_t* name);
    void SetActive(bool active);
    bool IsActive() const { return Active; }

    void DrawWindowFrame(Painter& dc, bool fill, bool referenceSize);
    void DrawGraphs(Painter& dc);
    void DrawMarkers(Painter& dc);
    void ShowMarkers(bool show, Painter& dc);
    void SelectGraphNumber(int n, Painter& dc);
    void DrawDiagramFocusFrame(Painter& dc);
    // The selected diagram's SelectGraph, recorded as a macro command when it changes graphs.
    // loaded as for QMDiagObj::SelectGraph.
    bool SelectGraph(int n, Painter& dc, bool loaded = false);

    // Page and layout.
    PaintSize GetPageSize(bool reference) const;
    double GetAspectRatio() override;
    void ComputeLayoutMetrics(Painter& dc, int pageWidth, int pageHeight);
    void RecalculateLayout(Painter& dc, bool referenceSize);
    // Layout mode or drawing mode; false when the pass failed (reported once per run of
    // failing passes, after the paint).
    bool CalculateDiagrams(Painter& dc, bool layout, bool referenceSize);
    void InvalidateLayout();
    bool IsLayoutValid() const { return LayoutValid; }

    // Output drawing (scaled: fitted into size; the markers in their colours). The window's
    // own painting goes through the paint handler.
    void DrawContent(wxDC& dc, bool scaled, const wxSize& size) override;
    // The printed page of the window as it stands now.
    void DrawToPrinter(wxDC& dc, int pageWidth, int pageHeight);
    std::unique_ptr<Snapshot> TakeSnapshot() const override;
    void DrawToPrinter(wxDC& dc, int pageWidth, int pageHeight, const Snapshot& shown) override;

    // Pictures of the window at a size, as the clipboard commands offer them.
    EnhMetaFile CopyAsMetafile(const wxSize& size);
    bool CopyAsSvg(const wxString& path, const wxSize& size);
    wxImage CopyAsImage(const wxSize& size);

    // Trace readout and diagram selection.
    void ShowTraceReadout();
    void SetSelectedDiagram(uint8_t index, bool record);
    // select false with a point moves the selected diagram's trace cursor to its column.
    int SelectDiagramAt(const wxPoint& point, Painter& dc, bool select, const uint8_t* index);
    // Moves the selected diagram's trace cursor (QMDiagObj::TraceStep) and shows the readout.
    void MoveTraceCursor(unsigned step, int x = 0);
    // Marks the selected diagram's current point as reference point, or removes it.
    void SetReferenceMark(bool on);

    // Runs fn with a painter for work between paints: it measures like the screen and turns
    // marker drawing into changes of the marker layer; anything else it draws is lost.
    void WithOverlayPainter(const std::function<void(DCPainter&)>& fn);
    // The content changed: the next paint draws it anew.
    void InvalidateContent();
    // Only what is drawn over the frame and axes changed (graphs, legend, labels, selection):
    // the next paint starts from the kept rendering of frame and axes.
    void InvalidateGraphs();
    // The points of some graph changed (calculation, paste, undo), or a graph was loaded into
    // the working graph from outside the window: cached drawings and the record of what the
    // working graph holds go.
    void GraphsChanged();

    bool SecondDiagramOn() const { return DiagData.Plot[1].Conversion != 8; }
    QMDiagObj& SelectedDiag() { return SelectedDiagram == 1 ? Diagram2 : Diagram1; }
    uint8_t GetSelectedDiagram() const { return SelectedDiagram; }
    const InvertLayer& GetMarkerLayer() const { return markerLayer_; }
    // How often the cached drawing of a graph was made anew, and how often the content.
    unsigned long GraphDrawingRebuilds() const { return graphCache_.Rebuilds(); }
    unsigned long ContentRenderings() const { return contentRenderings_; }
    // Whether the window keeps a rendering of its content between paints.
    bool KeepsContent() const { return content_.IsOk() || background_.IsOk(); }
    const ScreenPaintCache& PaintCache() const { return paintCache_; }
    // Draws what the screen shows of the rectangles into dc (the paint handler's work).
    void RenderAreas(wxDC& dc, const std::vector<wxRect>& areas);
    // Tests compare pixels without the toolkit's anti-aliasing.
    static void SetScreenAntialiasing(bool on);

    // Before the graphs or settings change: one undo state of the parts in kind
    // (DiagUndoPart bits).
    void PushDiagramUndo(int kind);
    // After the graph list changed: asks the view for the current functions, fits the axes set
    // to automatic ranges and lays the window out anew. False (reported) when a range failed.
    bool AutoAdjustRanges();
    // Asks for another name while name is empty or a graph of the window bears it; wxID_OK
    // with the name to use, or wxID_CANCEL. parent null: the top window.
    int AskUniqueGraphName(ZTPStr& name, wxWindow* parent);

    FontDesc LegendFont;
    ParserBaseObj<double> Parser;
    QMDiagObj Diagram1;
    QMDiagObj Diagram2;
    FunkMenueObj FunctionMenu;
    // The window's own cursors (crosshair, pointing hand), made when first asked for; null in
    // a window made without a parent. Most windows of a long page never use them.
    wxCursor* CrossCursor();
    wxCursor* HandCursor();
    bool Active = false;
    // One state list: undo and redo exchange the window's data with its states.
    DiagramUndo Undo{*this};
    DiagUndoArr& UndoList = Undo.UndoList;
    int& UndoIndex = Undo.UndoIndex;
    bool LayoutValid = false;
    bool MenuActive = false;
    bool DeletePending = false;
    LabelObj* SelectedLabel = nullptr;
    uint8_t SelectedDiagram = 0;

    // Notifications to the parent (the function editor), sent at once.
    void NotifyActiveDiagram();
    void NotifyDiagramModified();
    void NotifyModified();
    void RequestFunctions();

    // The drag state; TrackedHandle and the other drag fields of the base mirror it.
    const DiagramDrag& Drag() const { return drag_; }
    // Live rubber band of the selected label or the legend, or with finish the end of its move
    // (committed with commit).
    void TrackLabelMove(const wxPoint& q, bool finish, bool commit);
    void TrackLegendMove(const wxPoint& q, bool finish, bool commit);
    // Makes the graph of the legend item under the point the current graph.
    void SelectGraphAtPoint(Painter& dc, int x, int y);
    // Zooms the selected diagram to the rectangle from start to end (client pixels).
    void ZoomToRect(const wxPoint& start, const wxPoint& end);
    // " X:<x><separator> Y:<y>" of the plot area under the point into status field 1.
    void ShowMouseReadout(const wxPoint& p);
    // The graph data of the current graph, as a drag carries it.
    wxCustomDataObject* MakeGraphDataObject();

    // Labels.
    int HitTestLabel(int x, int y);
    // The box's top-left corner in client pixels; a conversion fault is reported once.
    wxPoint GetLabelPosition(const LabelObj& label, bool withOffset);
    bool SelectLabel(int n);
    bool EditLabel(LabelObj* label, const LabelArrObj* reference);
    bool KeepLabelInside(LabelObj& label);
    void DeleteSelectedLabel();
    void DeleteAllLabels();
    void ShowLabels();
    void SetLegendOnTop(bool onTop);
    void AddLabel();

    void UndoRedo(bool redo);
    // Deletes the window through the page, or later when a popup menu is open.
    void RequestDeletion();
    // The title box of diagram index (0, 1) in client pixels.
    wxRect TitleBox(int index);
    // The cursor for a client point: a wxStockCursor or one of these.
    static constexpr int CursorHand = -10;
    static constexpr int CursorCross = -11;
    static constexpr int CursorArrow = -12;  // the system arrow while a popup menu is open
    int CursorKind(const wxPoint& p);

    // The double click on a legend item: the graph properties.
    virtual void OnGraphOptions();
    // The diagram properties command (TQMGraphControlProperties.cpp): the selected diagram's
    // display settings, the fonts, colour and post processor and the calculation settings in
    // one dialog, applied as one undo step. page and axis choose what the dialog shows first.
    virtual void EditDiagramProperties(int page, int axis);

    // Clipboard and drop (TQMGraphControlClipboard.cpp).
    // The current graph as table text (preferred) and in the graph format.
    void MakeGraphCopyData(wxDataObjectComposite& data);
    // This window's display settings in the diagram format.
    void AddDiagramData(wxDataObjectComposite& data);
    // Adds the graphs of a graph-format payload, asking for a free name for each; true when
    // the last graph was added. A payload the reader refuses any block of adds nothing and is
    // reported once.
    bool PasteGraphData(const void* bytes, std::size_t size);
    // Enabled when the clipboard offers text, a graph or a diagram (from the clipboard cache).
    void UpdatePasteUI(wxUpdateUIEvent& event);
    // The four things a copy may put on the clipboard.
    enum CopyChoice { CopyBlankDiagram, CopyCurrentGraph, CopyAllGraphs, CopyDiagramWithGraphs };
    // Puts the choice on the clipboard; false when the clipboard could not be opened.
    bool CopyToClipboard(int choice);
    // Diagram settings, graphs or text values from the clipboard into this window.
    void PasteFromClipboard();
    void TakeDiagramSettings(const std::vector<unsigned char>& record);
    bool PasteText();
    // Whether the reader takes every block of a graph-format payload.
    static bool GraphPayloadIsWhole(const void* bytes, std::size_t size);
    static void ReportDamagedPayload();
    // Adds the graphs of a whole payload under names no graph of the window bears, asking
    // where one does; true when the last graph was added.
    bool AddPastedGraphs(const void* bytes, std::size_t size);

    // Commands (TQMGraphControlCommands.cpp).
    // Deletes the current graph (all: every graph) after the optional question. False, with
    // nothing changed, when the question was declined.
    bool DeleteGraphs(bool all);
    // The ranges or drawing, the current graph number and the modified mark after a deletion.
    void AfterGraphsDeleted();
    // One undo state, then DeleteGraphs; a declined deletion drops the state again.
    void DeleteGraphsWithUndo(bool all);
    // Zooms the selected diagram's active scales by factor, automatic ranges off.
    void ZoomRanges(double factor);
    void SetAutoRange(int32_t bit, bool on);
    void SetPostProcessor(bool on);
    void SetSecondDiagram(bool on);
    // The playback of recorded diagram commands; element is the recorded command.
    void PlayDiagramCommand(QMXmlNode& element, bool addLabel);
    void PlayGraphCommand(QMXmlNode& element, bool modify);
    void PlaySelectLabel(QMXmlNode& element);
    void PlaySelectDiagram(QMXmlNode& element);
    void PlaySelectGraph(QMXmlNode& element);

    // Graph dialogs (TQMGraphControlGraphDialogs.cpp, TQMGraphControlGraphFiles.cpp,
    // TQMGraphControlFourier.cpp). The properties of the current graph, or of a new graph from
    // values; with valueTable straight to the current graph's value table.
    virtual void EditGraphProperties(bool newGraph, bool valueTable);
    // wxID_OK when new values were read into the graphs, else wxID_CANCEL.
    virtual int EditValueTable(const wchar_t* graphName, bool newGraph);
    virtual void OnFourierDialog();
    virtual void OnLoadGraph();
    virtual void OnSaveGraph();

protected:
    // Every popup menu of the window opens here (tests watch it); the toolkit's own
    // DoPopupMenu, which PopupMenu calls, stays as it is.
    using wxResizeableControl::DoPopupMenu;
    virtual void DoPopupMenu(wxMenu& menu, const wxPoint& at);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnMoveLegend(wxCommandEvent& event);
    void OnMoveLabel(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnUpdateUndo(wxUpdateUIEvent& event);
    void OnUpdateRedo(wxUpdateUIEvent& event);
    void OnAddLabel(wxCommandEvent& event);
    void OnLabelOptions(wxCommandEvent& event);
    void OnSelectLabel(wxCommandEvent& event);
    void OnDeleteLabel(wxCommandEvent& event);
    void OnDeleteAllLabels(wxCommandEvent& event);
    void OnShowLabels(wxCommandEvent& event);
    void OnLegendOnTop(wxCommandEvent& event);
    void OnDeleteDiagram(wxCommandEvent& event);
    // Commands and update-UI of the diagram menu, the edit items and macro playback.
    void OnCopy(wxCommandEvent& event);
    void OnGraphCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnUpdateCopy(wxUpdateUIEvent& event);
    void OnUpdateCut(wxUpdateUIEvent& event);
    void OnUpdateFocused(wxUpdateUIEvent& event);
    void OnUpdateWithGraphs(wxUpdateUIEvent& event);
    void OnUpdateLabels(wxUpdateUIEvent& event);
    void OnUpdateSecondDiagram(wxUpdateUIEvent& event);
    void OnUpdatePostProc(wxUpdateUIEvent& event);
    void OnUpdateAutoX(wxUpdateUIEvent& event);
    void OnUpdateAutoY(wxUpdateUIEvent& event);
    void OnUpdateFourier(wxUpdateUIEvent& event);
    void OnUpdateMark(wxUpdateUIEvent& event);
    void OnUpdateLegendOnTop(wxUpdateUIEvent& event);
    void OnUpdateMoveLabel(wxUpdateUIEvent& event);
    void OnUpdateMoveLegend(wxUpdateUIEvent& event);
    void OnSecondDiagram(wxCommandEvent& event);
    void OnPostProc(wxCommandEvent& event);
    void OnAutoX(wxCommandEvent& event);
    void OnAutoY(wxCommandEvent& event);
    void OnIncrease(wxCommandEvent& event);
    void OnDecrease(wxCommandEvent& event);
    void OnTracePeak(wxCommandEvent& event);
    void OnTraceMin(wxCommandEvent& event);
    void OnTraceMax(wxCommandEvent& event);
    void OnTraceFirst(wxCommandEvent& event);
    void OnTraceLast(wxCommandEvent& event);
    void OnMark(wxCommandEvent& event);
    void OnDeleteGraph(wxCommandEvent& event);
    void OnDeleteAllGraphs(wxCommandEvent& event);
    void OnDiagramOptions(wxCommandEvent& event);
    void OnGraphOptionsCommand(wxCommandEvent& event);
    void OnGraphValueTable(wxCommandEvent& event);
    void OnGraphFromValues(wxCommandEvent& event);
    void OnFourierCommand(wxCommandEvent& event);
    void OnLoadGraphCommand(wxCommandEvent& event);
    void OnSaveGraphCommand(wxCommandEvent& event);
    void OnPlayDiagramCommand(wxCommandEvent& event);
    void OnPlayGraphCommand(wxCommandEvent& event);
    void OnPlaySelectLabel(wxCommandEvent& event);
    void OnPlaySelectDiagram(wxCommandEvent& event);
    void OnPlaySelectGraph(wxCommandEvent& event);

private:
    struct MarkerState {
        bool trace[2] = {false, false};
        bool ref[2] = {false, false};
        unsigned tracePoint[2] = {0, 0};
    };

    void ConstructDiagrams();
    // The value table's run (EditValueTable gives back the memory it took afterwards).
    int RunValueTable(const wchar_t* graphName, bool newGraph);
    // The table text of the working graph into the dialog; false when cancelled or not built.
    bool FillValueTable(TQMWerteDlg& dialog, ZTPStr& text, const wxString& title, bool newGraph);
    wxCursor* OwnCursor(std::unique_ptr<wxCursor>& cursor, const char* name);
    bool CalculatePass(Painter& dc, bool layout, bool referenceSize);
    void LayoutLegend(Painter& dc, PaintSize page);
    bool LayoutDiagrams(Painter& dc, PaintSize page);
    bool DrawPass(Painter& dc, bool referenceSize);
    void ReportCalculation(bool ok);
    void PrepareLabels();
    void SelectLabelScales();
    // Which part of the drawing pass runs: the screen keeps frame and axes apart.
    enum class Stage { All, Background, OverBackground };
    void DrawContentOn(DCPainter& dc, bool scaled, const wxSize& size);
    void DrawSelection(DCPainter& dc);
    void RenderContent(const wxSize& size);
    void RenderBackground(wxBitmap& target, const wxSize& size);
    // Markers that were visible stay at their points through an output layout.
    MarkerState KeepMarkers() const;
    void RestoreMarkers(const MarkerState& state);
    void RestoreScreenLayout(const MarkerState& state);
    // The markers and readout texts of both diagrams, as a printout shows them.
    struct ReadoutSnapshot : Snapshot {
        MarkerState markers;
        ZTPStr pointText[2];
        ZTPStr deltaText[2];
    };
    ReadoutSnapshot KeepReadouts() const;
    void SetReadoutTexts(const ReadoutSnapshot& texts);
    void PrintReadouts(DCPainter& dc, const ReadoutSnapshot& shown);

    // What SelectGraphNumber last loaded into the working graph: the stored graph at index,
    // post-processed, with what that depended on. A selected window selects its graph on
    // every rendering; while this holds, the points are not copied (and post-processed) again.
    struct WorkingGraphRecord {
        bool valid = false;
        int index = 0;
        uint64_t generation = 0;
        uint64_t structure = 0;
        const GraphDataObj* stored = nullptr;
        const double* x = nullptr;
        const std::complex<double>* y = nullptr;
        unsigned count = 0;
        int16_t options = 0;
        uint32_t postProcMode = 0;
        std::wstring term;
        bool operator==(const WorkingGraphRecord& o) const;
    };
    WorkingGraphRecord DescribeWorkingGraph(int index) const;
    // The stored graph SelectGraphNumber(n) makes current.
    int GraphSelectedBy(int n) const;
    WorkingGraphRecord workingGraph_;

    DiagramLabels labels_{DiagData.Labels, Diagram1, Diagram2};
    GraphDrawingCache graphCache_;
    // Fonts, text extents and dotted lines of the window's own rendering.
    ScreenPaintCache paintCache_;
    InvertLayer markerLayer_;
    // While a picture of the window is drawn: the page it is laid out on, in place of the
    // reference page; empty otherwise.
    PaintSize picturePage_{0, 0};
    // Marker and focus frame shapes go to a fresh layer while the content is rendered, to
    // markerLayer_ (with a repaint of their pixels) between paints, nowhere on output.
    void ToggleShape(const InvertLayer::Shape& shape);
    // Gives up the kept renderings; the next paint renders anew.
    void ReleaseContent();
    InvertLayer* shapeTarget_ = nullptr;
    uint64_t graphGeneration_ = 0;
    wxBitmap content_;
    bool contentValid_ = false;
    wxBitmap background_;
    bool backgroundValid_ = false;
    // A rendering that draws frame and axes anew draws them straight into content_ and keeps
    // no copy; background_ is filled only once a rendering over the kept frame needs it.
    bool backgroundKept_ = false;
    bool backgroundOk_ = true;
    Stage stage_ = Stage::All;
    // While set, CalculateDiagrams leaves its result here instead of reporting it.
    bool deferReport_ = false;
    bool lastPassOk_ = true;
    unsigned long contentRenderings_ = 0;
    // The calculation error was reported and no pass has succeeded since.
    bool errorLatched_ = false;
    bool hasCursors_ = false;
    DiagramDrag drag_;
    // Copies the drag record into the base's drag fields.
    void MirrorDrag();
    void HandleLeftUp(const wxPoint& p);
    void EndKeyboardMove(bool commit);
    void EndLabelMoveFirst();
    void Notify(const char* name);
    void EraseDragFeedback();
    // Stops a running drag without commit; keepMode leaves the mode until the next left
    // button event (right up, double click).
    void StopDrag(bool keepMode);
    void StartKeyboardMove(int mode);
    // Up or Down: the previous or next graph, with shift diagram 1 or 2.
    void StepSelection(bool up, bool shift);
    wxCursor cursor_;
    wxRect LabelBandRect();
    wxRect LegendBandRect() const;
    void ToggleBand(const wxRect& r, PaintPoint shift);
    bool MoveBand(const wxRect& r, const wxPoint& q, bool finish);
    void AfterUndoRedo();
    // The window's place on its page, and the move back to a place stored by undo.
    WindowPlace PagePlace();
    void MoveToPagePlace(const WindowPlace& place);
    void ReportLabelFault();
    // After the labels were drawn: a position fault is reported (posted, once).
    void CheckLabelPositions();
    void EnsureLayout(DCPainter& dc);
    void MeasureLabel(LabelObj& label);
    // A position fault of a label was reported and no conversion has succeeded since.
    bool labelFaultLatched_ = false;
    bool HasFocusNow() const;
    // Status fields 0 to 2 as this window last wrote them: a window that goes takes its
    // readouts with it.
    void ShowStatus(const wxString& text, int field);
    wxString statusShown_[3];
    void PopupAndDelete(wxMenu* menu, const wxPoint& at);
    std::unique_ptr<wxCursor> crossCursor_;
    std::unique_ptr<wxCursor> handCursor_;
    // Graph dialogs: the current graph's list position + 1 (0 without graphs), making it current
    // again after a dialog, and taking back an undo state that turned out to hold no change.
    int CurrentGraphNumber() const;
    void ReselectGraph(int number);
    void DropPushedUndo(bool pushed);

    wxDECLARE_DYNAMIC_CLASS(TQMGraphControl);
    wxDECLARE_EVENT_TABLE();
};
