#pragma once
// The view of one document: it makes the document's child frame and function editor, routes
// every command of the document's windows, and keeps what the windows know for saving.
//
// The class spans several files: life cycle here (TQMView.cpp);
// the routing entry point in TQMViewRouting.cpp; the event table with its macro command names
// and the internal-command handlers in TQMViewCommands.cpp; building and storing the embedded
// windows in TQMViewWindows.cpp; the window and editor-font commands in
// TQMViewWindowCommands.cpp; the graph calculation commands in TQMViewCalc.cpp; the
// approximation command in TQMViewApproximation.cpp; page settings, preview and printing in
// TQMViewPrinting.cpp; the clipboard commands and paste in TQMViewClipboard.cpp; the macro
// commands and playback in TQMViewMacro.cpp.
//
// Routing runs once per event whatever brought it (menu, tool bar, accelerator, a posted or
// sent event, macro playback): the toolkit hands commands to a view through TryBefore (from
// the child frame, the main frame and the document manager alike), and the view's own table is
// searched only there, never again by the toolkit's search that follows.

#include "platform/gui/WindowBuildProgress.h"
#include "app/WindowPlacement.h"
#include "document/EquationsObj.h"
#include "document/FontRec.h"
#include "document/gui/DocumentViewServices.h"
#include "expr/FastString.h"
#include "expr/ParserObj.h"

#include <wx/docview.h>
#include <wx/weakref.h>

#include <complex>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class FunctionArrObj;
class QMXmlNode;
class PictureObj;
class TQMGraphControl;
class wxPictureControl;
class wxResizeableControl;
class QMMDIChildFrame;
class TQMDocument;
class TQMEdit;
class TQMEditSearch;
class TQMEquationsControl;
class TQMGraphControl;
class TQMBerechnenDlg;
class TQMEinzelwertPanel;
class TQMInteractiveSolverPanel;
class SolverObj;
struct EquationTarget;
struct InteractiveSolverData;
class wxPanel;
class wxDialog;
class wxPageSetupDialogData;
class wxPrintData;
class wxPrintDialogData;
class wxPrintout;
class wxDC;
class wxFrame;

class TQMView : public wxView, public DocumentViewServices {
public:
    TQMView();
    ~TQMView() override;

    // Toolkit overrides.
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;
    void OnDraw(wxDC* dc) override;
    // The frame's title: the document's name, marked while it holds changes.
    void OnChangeFilename() override;
    // Brings the title's mark in line with the document after a change the document's own flag
    // does not follow: a window inside the function editor changed, or a save cleared the
    // editor's flag.
    void ShowModifiedMark();

    // The document's windows (DocumentViewServices).
    void StoreViewState(DiagDataPtArrObj& diagrams) override;
    void ResetUndo() override;
    bool IsEditorModified() const override;
    bool BuildDocumentWindows(bool newDiagram) override;
    void ReportReading(const wxString& path, std::uint64_t done, std::uint64_t size) override;

    // The routing rule: recording window, own dispatch with the recorder suppressed, recording,
    // Alt keys, update-UI to the active diagram, then the focused editor, a direct child of the
    // function editor or the function editor. True when a handler took the event.
    bool Route(wxEvent& event);

    TQMEditSearch* CreateFunctionEditor(QMMDIChildFrame& frame);
    // The diagram window that takes the commands the view leaves (null: none).
    void SetActiveDiagram(wxWindow* diagram);
    // The same without giving the diagram the keyboard.
    void MarkActiveDiagram(wxWindow* diagram);
    // The recorded window id for the focus window: the function editor's or its direct child's
    // id, else 0.
    int RecordingWindowId() const;
    // How many entries the view's own event table has.
    static int EventTableSize();

    // ---- The document's windows and the window commands (TQMViewWindows.cpp and
    // TQMViewWindowCommands.cpp) ----
    // The function list as editor text, without undo record or macro recording; returns the text.
    std::wstring FillFunctionEditor(WindowBuildProgress& progress);
    // The diagram window of the list's current entry (its place in 1/96 inch); it becomes the
    // active diagram.
    void BuildDiagramWindow(DiagDataArrObj& diagrams, bool addScrollOffset);
    // A diagram with the application's defaults, appended to the document's list and shown;
    // the document becomes modified.
    void AddDefaultDiagram();
    // Takes a new picture window of the function editor into the page (zoom, ids); the
    // document becomes modified.
    void AddPictureWindow(wxPictureControl& picture);
    // Window ids from the children's order; keeps the function editor's modified flag.
    void RenumberChildren();
    // Face (at most 99 characters), point size, style bits and foreground colour of the window.
    void ReadWindowFont(wxWindow& window, FontRec& font) const;
    // The record's face, size and style on the editor (its colour is not the font's business).
    void ApplyEditorFont(TQMEdit& editor, const FontRec& font) const;
    TQMGraphControl* ActiveGraphControl() const;
    int DiagramWindowCount() const;
    // The function editor's pixels per inch, through which places in 1/96 inch are converted.
    PixelDensity Resolution() const;
    // Tests stand in another resolution (null: the editor's own again).
    static void OverrideResolution(const PixelDensity* density);
    // What a new equations window starts with; anything absent keeps the pane's defaults.
    struct EquationsContent {
        const wchar_t* text = nullptr;
        const FontRec* font = nullptr;
        std::optional<int32_t> flags;  // display bits as the document stores them
        std::optional<std::pair<int32_t, int32_t>> selection;
        std::optional<std::pair<int, int32_t>> scroll;  // horizontal pixels, first line from 0
    };
    // An equations window of the function editor at a pixel place, numbered with the others;
    // its pane starts unmodified with a fresh undo list.
    TQMEquationsControl* CreateEquationsWindow(const wxPoint& pos, const wxSize& size,
                                               const EquationsContent& content);

private:
    void RestoreEditorSelection(const std::wstring& text);
    void ScrollEditorTo(bool vertical);
    // The pixel rectangle of a stored place on the scrolled page.
    wxRect PlaceOnPage(const PlaceRect& stored, bool addScrollOffset) const;
    void BuildPictureWindow(PictureObj& entry);
    // The stored diagrams, pictures and equations windows; false when the user cancelled.
    bool BuildStoredWindows(bool newDiagram, WindowBuildProgress& progress);
    // The window's geometry at zoom 1.0 follows the function editor's zoom.
    void TakeEditorZoom(wxResizeableControl& window) const;
    bool StorePicture(wxPictureControl& window, PictureObj& entry) const;
    void StoreEquations(TQMEquationsControl& window, EquationsObj& entry, PixelDensity density);
    void OnZoom(wxCommandEvent& event);
    void OnPageBreak(wxCommandEvent& event);
    void OnNewDiagram(wxCommandEvent& event);
    void OnNewEquations(wxCommandEvent& event);
    void OnRecordedEditFont(wxCommandEvent& event);
    void OnEditFont(wxCommandEvent& event);
    // The focused editor for the font commands; null when the focus is elsewhere.
    TQMEdit* FocusedEditor() const;
    void TakeEditorFont(TQMEdit& editor, const FontRec& font);
    // The diagram window that "Delete diagram window" deletes: the one holding the focus,
    // else the active one; none when neither exists.
    TQMGraphControl* DiagramToDelete() const;
    void OnUpdateDeleteDiagram(wxUpdateUIEvent& event);
    void OnUpdateEditorCommand(wxUpdateUIEvent& event);
    void OnUpdateFunctionEditorCommand(wxUpdateUIEvent& event);
    // Whether the keyboard is where New graph and Update graph work.
    bool GraphCommandsFocused() const;
    void OnUpdateGraphCommand(wxUpdateUIEvent& event);
    void OnUpdateSelectFunction(wxUpdateUIEvent& event);
    void OnUpdateInteractiveSolver(wxUpdateUIEvent& event);
    void OnUpdateSingleValue(wxUpdateUIEvent& event);
    void CheckPanel(wxUpdateUIEvent& event, const char* panel);
    // A diagram may go by itself (Cut): the view forgets it at once.
    void TrackActiveDiagram(wxWindow* diagram);
    void OnDiagramDestroyed(wxWindowDestroyEvent& event);
    // A page window went (Delete, Cut): the others are numbered anew.
    void OnPageWindowGone(wxCommandEvent& event);

public:
    // ---- end of the document's windows ----

    // ---- Tool panels and the hover value (TQMViewPanels.cpp) ----
public:
    // Inserts text into the shown single-value panel, else at the current editor's selection
    // (the function editor when there is none); selStart and selEnd select relative to the
    // insertion point.
    void InsertText(const wchar_t* text, int selStart, int selEnd);
    // The document window's single-value panel, shown or hidden; null when there is none.
    TQMEinzelwertPanel* SingleValuePanel() const;
    TQMInteractiveSolverPanel* InteractiveSolverPanel() const;
    // A tool panel is closing: the keyboard goes back to the editor the user last worked in
    // (the function editor when there is none), unless it is already outside the panel.
    void ReturnFocusFrom(wxWindow& panel);
    // Before an interactive step: fills the panel's list with the selected lines of the current
    // editor and remembers them as the step's target; false when the step must not run (with
    // the solver's error set when the function editor is current).
    bool PrepareInteractiveStep();
    // The interactive solver works on equations windows: false, after saying so, when the
    // document has none left.
    bool CheckEquationsWindow() const;
    // The body of the interactive worker: the record's operation on its solver. Reads no
    // window, no editor and not the view, so it is safe on the worker thread.
    static bool RunInteractiveStep(InteractiveSolverData& record);
    // Writes the equations of list in place of the target's lines (null: the selected lines of
    // the current editor, or of the function editor when there is none) and selects them; a solver error is shown instead, and changed target
    // lines are left alone.
    void ReplaceSelectedEquations(FunctionArrObj& list, SolverObj* solver, const EquationTarget* target);

private:
    void OnSingleValue(wxCommandEvent& event);
    void OnSelectFunction(wxCommandEvent& event);
    void OnCalculateValue(wxCommandEvent& event);
    // Shows the view's label entry, made on first use.
    void OnLabelEntry(wxCommandEvent& event);
    void OnInteractiveSolver(wxCommandEvent& event);
    template <typename Panel>
    Panel* FindPanel(const char* name) const;
    // The tool panel of that name among the frame's own children (where they are made), or null.
    wxWindow* ToolPanelWindow(const char* name) const;
    // Loads the layout into a new panel below the frame; a panel that fails is deleted.
    bool LoadToolPanel(wxPanel* panel, const char* name);
    void UpdateGraphsAfterHover();
    // Whether a diagram of the function editor updates itself and holds a graph the update could
    // recompute (it never makes one).
    bool AnyDiagramUpdatesItsGraphs() const;
    // Evaluates entry line of list at x = 0 with the document's parser.
    bool HoverValue(FunctionArrObj& list, int line, std::complex<double>& value);

public:
    // ---- end of the tool panels ----

    wxPrintData* printData = nullptr;
    wxPageSetupDialogData* pageSetupData = nullptr;
    FontRec editorFont{L"Arial", 12, 0, 0};
    TQMBerechnenDlg* calcDlg = nullptr;  // owned; the calculation progress dialog while it runs
    wxDialog* labelEntryDlg = nullptr;  // owned; made on first use
    FunctionArrObj* functionList = nullptr;
    TQMDocument* document = nullptr;
    TQMEditSearch* functionEditor = nullptr;
    wxWindow* activeDiagram = nullptr;
    // While the document's windows are built, each new window is marked active and numbered
    // once, after the last.
    bool buildingWindows_ = false;
    // From the view's making until the modified mark is cleared after its windows are built:
    // reading and building change the document at every step, and none of that is the user's.
    bool opening_ = true;
    // Whether the title carries the modified mark.
    bool markShown_ = false;
    // The progress of opening the document, from reading its file until its windows are built.
    std::unique_ptr<WindowBuildProgress> openProgress_;
    // The editor that had the focus last. Held weakly: an equations window goes by more ways
    // than the delete command (cut, closing the document), and panels and tips use this later.
    wxWeakRef<TQMEdit> currentEditor;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    bool Dispatch(wxEvent& event);
    bool PassOn(wxEvent& event);
    wxWindow* DirectChildOfEditor(wxWindow* window) const;
    wxWindow* ChildOfEditor(wxObject* object) const;

    // Internal commands and the commands of later stages (TQMViewCommands.cpp).
    void OnSetModified(wxCommandEvent& event);
    void OnSetDiagramModified(wxCommandEvent& event);
    void OnSetActiveDiagram(wxCommandEvent& event);
    void OnEditSetFocus(wxCommandEvent& event);
    void OnGetFunctions(wxCommandEvent& event);
    void OnRenumberChildren(wxCommandEvent& event);
    void OnClearModified(wxCommandEvent& event);
    void OnDeleteWindow(wxCommandEvent& event);
    wxString DeleteQuestion(wxWindow& window) const;
    void OnUpdateSave(wxUpdateUIEvent& event);
    // Mail and web pages (TQMViewMail.cpp).
    void OnSendDocument(wxCommandEvent& event);
    void OnFeedback(wxCommandEvent& event);
    void OnHomepage(wxCommandEvent& event);
    void OnForum(wxCommandEvent& event);
    void OnEditorChildModified(wxCommandEvent& event);
    void OnEditorChildPlaced(wxCommandEvent& event);

    // Macro commands and playback (TQMViewMacro.cpp).
    void OnRecordMacro(wxCommandEvent& event);
    void OnEndMacro(wxCommandEvent& event);
    void OnPlayMacro(wxCommandEvent& event);
    void OnMacroStep(wxCommandEvent& event);
    void OnUpdateRecordMacro(wxUpdateUIEvent& event);
    void OnUpdateEndMacro(wxUpdateUIEvent& event);
    void PostMacroStep();
    // Plays one command element; false when the playback ended or this view went meanwhile.
    bool PlayMacroCommand(QMXmlNode& command);

    // ---- Graph calculation commands (TQMViewCalc.cpp) ----
public:
    // Fills list (null: the view's own, then attached to the parser) from all lines of editor
    // (null: the function editor) or its selected lines; the caret line's entry is current.
    bool CollectFunctions(FunctionArrObj* list, bool allLines, TQMEdit* editor);
    // Appends the current entry's name without its brackets.
    void GetCurrentFunctionName(ZTPStr& target);
    // Computes the current entry into diagram (null: the active one) through the progress
    // dialog; false after an error or a cancel.
    bool CalculateFunction(bool replace, bool inBatch, TQMGraphControl* diagram);
    // Recomputes the changed graphs of every diagram that updates itself; with activeInFull
    // first every graph of the active diagram (none without one).
    void UpdateGraphs(bool activeInFull);
    // Tells the user about a failed calculation and offers to show where it failed in editor
    // (null: the function editor).
    void ReportCalcError(const ParserObj::FehlerRec& error, bool offerPosition, TQMEdit* editor);

private:
    void OnUpdateAllGraphs(wxCommandEvent& event);
    void OnUpdateGraph(wxCommandEvent& event);
    void OnNewGraph(wxCommandEvent& event);
    void DestroyCalcDialog();
    // update: for Update graph, else for New graph.
    wxString NoDiagramText(bool update) const;
    void ShowNoDiagram(const wxString& text) const;

    // ---- The approximation command (TQMViewApproximation.cpp) ----
public:
    // Appends the definition at the end of the function editor, selected; the document becomes
    // modified.
    void InsertApproximation(const wchar_t* name, const wchar_t* function);

private:
    void OnApproximationFunction(wxCommandEvent& event);

    // ---- The solve command (TQMViewSolver.cpp) ----
public:
    // Puts the names of entries first to last (0: to the end) in square brackets.
    void BracketLabels(FunctionArrObj& list, int first, int last);

private:
    void OnSolver(wxCommandEvent& event);

    // ---- Page settings, preview and printing (TQMViewPrinting.cpp) ----
public:
    // Gives the editor its page settings: the paper of dc (null: the print data's paper, A4
    // when they name none), the margins, orientation and colour of the print and page setup
    // data. fromDocument first takes the orientation from the document and 15 mm margins;
    // otherwise the function editor's orientation goes to the document.
    void ApplyPageSettings(TQMEdit* editor, bool fromDocument, wxDC* dc);
    // The printout over window, titled with the document's name.
    wxPrintout* CreatePrintout(wxWindow* window);
    // Also the Print button of the editor dialog, once that gave its editor the focus.
    void OnFilePrint(wxCommandEvent& event);
    // Runs the print dialog and the printing; true when printed. Tests put their own in place,
    // since the toolkit's print dialog cannot be answered from a test.
    static std::function<bool(wxWindow* parent, wxPrintout* printout, wxPrintDialogData& data)> PrintRun;
    // What the print commands print: the focus window (an equations window's editor for the
    // window), or the function editor while the focus is on no window of the page; a diagram
    // sets the orientation its layout asks for.
    wxWindow* ChoosePrintWindow();
    // The open preview frame, if any.
    wxFrame* PreviewFrame() const { return previewFrame_; }

private:
    void OnPageSetup(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);
    void RestoreOrientation();
    wxWeakRef<wxFrame> previewFrame_;

    // ---- Clipboard commands and paste (TQMViewClipboard.cpp) ----
public:
    // A new picture window at (10, 10) of the function editor from the open clipboard's
    // metafile, else its bitmap; nothing when neither decodes.
    void InsertClipboardPicture();

private:
    // The window that copy, cut, undo and redo go to: the focused function editor, a page
    // window or any editor; null when the focus is elsewhere (a tool panel, the zoom box).
    wxWindow* EditCommandTarget() const;
    void OnEditCommand(wxCommandEvent& event);
    void OnUpdateEditCommand(wxUpdateUIEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnUpdatePaste(wxUpdateUIEvent& event);
    // A diagram in the program's format becomes a new diagram window, a picture a picture window.
    void PasteGraphics(wxCommandEvent& event);

    // The view's own table is searched only by Dispatch (see above), so it is declared by hand
    // without the hash table through which the toolkit would search it a second time.
    static const wxEventTableEntry sm_eventTableEntries[];
    static const wxEventTable sm_eventTable;
    const wxEventTable* GetEventTable() const override;

    wxDECLARE_DYNAMIC_CLASS(TQMView);
};
