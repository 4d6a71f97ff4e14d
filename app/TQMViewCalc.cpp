// The graph calculation commands of TQMView (the class's other files: see TQMView.h): the
// function list collected from an editor, one function computed into a graph through the
// progress dialog, the batch update of graphs and the report of a failed calculation. The
// display-free rules behind them live in FunctionCollector, TargetGraphChoice, GraphBatchUpdate
// and CalcErrorReport.

#include "app/TQMView.h"

#include "app/CalcErrorReport.h"
#include "app/FunctionCollector.h"
#include "app/GraphBatchUpdate.h"
#include "app/MyApp.h"
#include "app/TQMBerechnenDlg.h"
#include "app/TargetGraphChoice.h"
#include "diagram/DiagUndoItem.h"
#include "diagram/gui/TQMGraphControl.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEditSearch.h"

#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/weakref.h>

namespace {

// One diagram window as the batch update visits it.
class GraphControlBatch : public BatchDiagram {
public:
    // Only borrows its three references, so the view, the diagram and the parser must outlive the
    // object; TQMView::UpdateGraphs keeps its visits in a local vector for that reason.
    GraphControlBatch(TQMView& view, TQMGraphControl& diagram, ParserObj& parser)
        : view_(view), diagram_(diagram), parser_(parser) {}

    HiParamRec Helper() const override { return diagram_.DiagData.Hi; }
    bool HasGraph(const wchar_t* name) override { return diagram_.FindGraphByName(name) != nullptr; }
    // One evaluation that tells whether the function or anything it uses changed since it was
    // last computed.
    bool Probe(std::vector<bool>& used) override {
        // Declared before data, which keeps a pointer to it: an error met in the step arrives here
        // instead of in a message.
        ParserObj::FehlerRec status;
        TQMFunktionCalcData data(&diagram_.DiagData, L"", &status);
        data.Probe = 1;
        // The step notes in the caller's vector which functions it computed.
        data.ComputedBits = &used;
        TQMFunktionCalc probe(&parser_, &data);
        probe.Step();
        // The answer is yes only if the step left Probe set and met no error, so a function that
        // fails to evaluate counts as not needing an update.
        return data.Probe != 0 && status.Code == 0;
    }
    void PushUndo() override { diagram_.PushDiagramUndo(UndoPartData); }
    // The second true marks the call as part of a batch: CalculateFunction then leaves the undo
    // step, the range adjustment and the changed marks alone, and the batch handles the first two
    // through PushUndo and AutoAdjustRanges.
    bool Calculate() override { return view_.CalculateFunction(true, true, &diagram_); }
    void AutoAdjustRanges() override { diagram_.AutoAdjustRanges(); }

private:
    TQMView& view_;
    TQMGraphControl& diagram_;
    ParserObj& parser_;
};

}  // namespace

// May be called at any time, also twice in a row: deleting null does nothing, and the reset
// pointer makes CalculateFunction build a new dialog next time.
void TQMView::DestroyCalcDialog() {
    delete calcDlg;
    calcDlg = nullptr;
}

// Null arguments stand for the view's own list and the function editor. The result is true even
// when there was nothing to collect from or into, so it says nothing about success.
bool TQMView::CollectFunctions(FunctionArrObj* list, bool allLines, TQMEdit* editor) {
    TQMEdit* source = editor ? editor : functionEditor;
    FunctionArrObj* target = list ? list : functionList;
    if (!source || !target) return true;
    unsigned start = 0;
    unsigned end = 0;
    source->GetSelection(start, end);
    const int endLine = source->GetLineOfPosition(static_cast<int>(end));
    // The end position and the start of its line go in together, so that a selection ending
    // exactly at a line start can be told from one reaching into that line.
    CollectScope scope = SelectedLines(source->GetLineOfPosition(static_cast<int>(start)), endLine, end,
                                       source->GetLineStart(endLine));
    scope.allLines = allLines;
    scope.caretLine = source->GetLineOfPosition(static_cast<int>(source->GetLineStart(-1)));
    scope.functionEditor = source->GetEditMode() == EditMode::FunctionEditor;
    ::CollectFunctions(*target, source->Lines(), scope);
    // The parser is pointed only at the view's own list; collecting into a caller's list leaves
    // the parser as it was.
    if (target == functionList && document) document->Parser->SetFunctionList(functionList);
    return true;
}

void TQMView::GetCurrentFunctionName(ZTPStr& target) {
    if (functionList) ::GetCurrentFunctionName(*functionList, target);
}

// Works on the current entry of functionList, so CollectFunctions or a Select must have run
// before. A null diagram means the active one. Returns true only for a calculation that was
// neither cancelled nor ended in an error.
bool TQMView::CalculateFunction(bool replace, bool inBatch, TQMGraphControl* diagram) {
    TQMGraphControl* window = diagram ? diagram : ActiveGraphControl();
    if (!window || !document || !functionList || functionList->Count() == 0) return false;
    // The function's parameter part may name a graph to draw into; the lambda lets the check look
    // that name up in this window without knowing about windows.
    const TargetGraphChoice choice = CheckParameterPart(
        functionList->Current().Parameters.c_str(),
        [window](const wchar_t* name) { return window->FindGraphByName(name) != nullptr; });
    if (choice.code != 0) {
        ReportCalcError(choice.Error(functionList->Index()), true, nullptr);
        return false;
    }
    // One flag for each entry of the list, filled during the calculation and later turned into
    // changed marks of the editor's lines.
    std::vector<bool> used(static_cast<size_t>(functionList->Count()), false);
    // Lives on this stack frame while the dialog works on it through a pointer, so its Status can
    // still be read after the dialog is destroyed.
    BerechnenData request;
    request.Replace = replace ? 1 : 0;
    request.View = this;
    request.Diagram = window;
    GetCurrentFunctionName(request.Name);
    request.TargetGraph = choice.hasTarget ? window->FindGraphByName(choice.graphName.c_str()) : nullptr;
    request.Used = inBatch ? nullptr : &used;

    // The focus goes back where it was once the dialog or a question took it (the window may go
    // meanwhile).
    wxWeakRef<wxWindow> focus(wxWindow::FindFocus());
    if (!calcDlg)
        calcDlg = new TQMBerechnenDlg(wxGetApp().GetTopWindow(), 3007,
                                      wxString::Format("%s '%s'", _("Calculate"), wxString(request.Name.c_str())),
                                      document->Parser.get());
    // Has to come before the calculation starts, so that undo returns to the graphs as they were.
    if (!inBatch) window->PushDiagramUndo(UndoPartData);
    calcDlg->StartCalculation(&request);
    const int result = calcDlg->ShowModal();
    calcDlg->Hide();
    DestroyCalcDialog();
    if (focus && wxWindow::FindFocus() != focus) focus->SetFocus();

    if (request.Status.Code != 0) ReportCalcError(request.Status, true, nullptr);
    // A single calculation finishes its own work here, also after a cancel or an error; in a
    // batch, UpdateGraphs marks the document as modified.
    if (!inBatch) {
        window->AutoAdjustRanges();
        document->Modify(true);
        if (functionEditor) functionEditor->Lines().SetChangedMarks(0, used);
    }
    return result != wxID_CANCEL && request.Status.Code == 0;
}

// With activeInFull the active diagram is visited first, whether or not it updates automatically;
// without it only the diagrams with AutoUpdate set are visited and no active diagram is needed.
void TQMView::UpdateGraphs(bool activeInFull) {
    TQMGraphControl* active = ActiveGraphControl();
    if ((activeInFull && !active) || !functionList || !document || !functionEditor) return;
    wxWindow* remembered = activeDiagram;
    // Read before the list is collected again, because collecting and the batch can both move the
    // current entry; it is selected again at the end.
    const int current = functionList->Index();
    CollectFunctions(nullptr, true, nullptr);

    // One batch for all of them: the first diagram's calculations must not clear the changed
    // marks that tell the others what to compute.
    std::vector<std::unique_ptr<GraphControlBatch>> visits;
    if (activeInFull) visits.push_back(std::make_unique<GraphControlBatch>(*this, *active, *document->Parser));
    // The active diagram is left out here if it was already added above, otherwise it would be
    // calculated twice.
    for (wxWindow* child : functionEditor->GetChildren())
        if (auto* diagram = dynamic_cast<TQMGraphControl*>(child);
            diagram && diagram->DiagData.AutoUpdate && !(activeInFull && diagram == active))
            visits.push_back(std::make_unique<GraphControlBatch>(*this, *diagram, *document->Parser));
    // Plain pointers into visits, which keeps ownership and must stay unchanged until the batch
    // returns.
    std::vector<BatchDiagram*> diagrams;
    for (auto& visit : visits) diagrams.push_back(visit.get());
    if (::UpdateGraphs(*functionList, *document->Parser, diagrams, activeInFull, functionEditor->Lines()))
        document->Modify(true);

    functionList->Select(current);
    SetActiveDiagram(remembered);
    DestroyCalcDialog();
}

// A diagram with AutoUpdate set but no graphs does not count.
bool TQMView::AnyDiagramUpdatesItsGraphs() const {
    if (!functionEditor) return false;
    for (wxWindow* child : functionEditor->GetChildren())
        if (auto* diagram = dynamic_cast<TQMGraphControl*>(child);
            diagram && diagram->DiagData.AutoUpdate && diagram->DiagData.Graphs.HasGraphs())
            return true;
    return false;
}

void TQMView::ReportCalcError(const ParserObj::FehlerRec& error, bool offerPosition, TQMEdit* editor) {
    if (!document) return;
    TQMEdit* target = editor ? editor : functionEditor;
    wxWindow* top = wxGetApp().GetTopWindow();
    const wxString text = CalcErrorText(error, *document->Parser, wxGetApp().Numberformat, offerPosition);
    // Without a position to offer, the message is only shown; otherwise it becomes a question, and
    // only a yes moves the caret.
    if (!OffersErrorPosition(error, offerPosition)) {
        wxMessageBox(text, "Quarvelmatix", wxOK | wxICON_EXCLAMATION | wxCENTRE, top);
        return;
    }
    if (wxMessageBox(text, "Quarvelmatix", wxYES_NO | wxICON_EXCLAMATION | wxCENTRE, top) != wxYES) return;
    if (functionList) functionList->Select(error.Function);
    // The entry number doubles as an index into the editor's lines, so one beyond the last line
    // has no place to show.
    if (!target || error.Function >= target->Lines().Count()) return;
    // GetLineStart counts lines from 0 where the entry number is one higher: an error in entry 3
    // is looked up from GetLineStart(2), while its text is Lines()[3].
    const unsigned caret = ErrorCaretPosition(target->GetLineStart(error.Function - 1),
                                              target->Lines()[error.Function].text, error.Position);
    target->SetSelection(caret, caret, true);
    target->SetFocus();
}

void TQMView::OnUpdateAllGraphs(wxCommandEvent&) {
    // An equations window the user is typing in keeps the keyboard: their next key would
    // otherwise change a definition they never touched.
    const wxWeakRef<wxWindow> keyboard(wxWindow::FindFocus());
    UpdateGraphs(true);
    wxWindow* next = functionEditor;
    // Only a text editor other than the function editor gets the focus back; from a diagram or a
    // picture it goes to the function editor.
    if (keyboard && keyboard != functionEditor && dynamic_cast<TQMEdit*>(keyboard.get())) next = keyboard.get();
    if (next) next->SetFocus();
}

void TQMView::OnUpdateGraph(wxCommandEvent&) {
    TQMGraphControl* active = ActiveGraphControl();
    if (!active && document && functionEditor) ShowNoDiagram(NoDiagramText(true));
    if (active && functionList && document && functionEditor) {
        CollectFunctions(nullptr, true, nullptr);
        const wchar_t* graph = active->GetCurrentGraphName();
        bool found = true;
        // With the focus in the diagram, its current graph decides which function is calculated;
        // otherwise it is the entry that collecting made current.
        if (wxWindow::FindFocus() == active && graph) {
            // A curve of a family bears the helper's text behind its function's name.
            const int entry = FindFunctionOfGraph(*document->Parser, graph, active->DiagData.Hi);
            if (entry <= 0) {
                found = false;
                wxMessageBox(CalcErrorMessage(TargetGraphChoice::NoSuchGraph), "Quarvelmatix",
                             wxOK | wxICON_EXCLAMATION | wxCENTRE, wxGetApp().GetTopWindow());
            } else {
                // CalculateFunction takes the current entry, so the function found must be
                // selected first; the editor then shows its line as well.
                functionList->Select(entry);
                const unsigned start = functionEditor->GetLineStart(entry - 1);
                functionEditor->SelectAndShowPosition(start, start, true);
            }
        }
        if (found) CalculateFunction(true, false, active);
    }
    DestroyCalcDialog();
}

// Why a graph has nowhere to be drawn or updated, and what the user can do about it.
wxString TQMView::NoDiagramText(bool update) const {
    if (DiagramWindowCount() == 0) {
        if (update)
            return _("A graph is updated in the diagram that holds it, and this document has no diagram.\n"
                     "Insert one with Insert > New diagram window, then draw the graph with Calculate > New graph.");
        return _("A graph is drawn in a diagram, and this document has none.\n"
                 "Insert one with Insert > New diagram window, then calculate the graph again.");
    }
    if (update)
        return _("No diagram is chosen for updating the graph.\n"
                 "Click the diagram that holds the graph, then update the graph again in the function window.");
    return _("No diagram is chosen for the graph.\n"
             "Click the diagram it should go to, then calculate the graph again in the function window.");
}

void TQMView::ShowNoDiagram(const wxString& text) const {
    wxMessageBox(text, "Quarvelmatix", wxOK | wxICON_INFORMATION | wxCENTRE, wxGetApp().GetTopWindow());
}

void TQMView::OnNewGraph(wxCommandEvent&) {
    if (!GraphCommandsFocused()) {
        wxMessageBox(_("Can only calculate graphs in function window !"), _("Error"), wxOK | wxICON_EXCLAMATION,
                     wxGetApp().GetTopWindow());
        return;
    }
    // Said before the name is asked for: a name typed for nothing would change the text.
    if (!ActiveGraphControl()) {
        ShowNoDiagram(NoDiagramText(false));
        return;
    }
    CollectFunctions(nullptr, true, nullptr);
    // Only an unnamed function leads to the question.
    if (functionList && functionList->Count() > 0 && functionList->Current().Label.Length() == 0) {
        wxTextEntryDialog ask(functionEditor, _("Enter name of function"), _("Function without name"),
                              wxEmptyString, wxOK | wxCANCEL | wxCENTRE);
        // Cancel ends the command: the user chose not to calculate.
        if (ask.ShowModal() != wxID_OK) return;
        wxString name = ask.GetValue();
        if (!name.empty()) {
            // The entry number is one above the line number GetLineStart expects, so entry 3 gets
            // its name at GetLineStart(2).
            const unsigned start = functionEditor->GetLineStart(functionList->Index() - 1);
            functionEditor->SetSelection(start, start, false);
            // Brackets are added unless typed: both f and [f] put "[f] = " before the expression,
            // so x^2 becomes [f] = x^2.
            if (!name.StartsWith("[")) name = "[" + name + "]";
            name += " = ";
            functionEditor->InsertText(name.wc_str(), true, true, true);
            // The list still holds the line without its name; collecting again lets the
            // calculation see the new label. An empty answer skips this and calculates the
            // function unnamed.
            CollectFunctions(nullptr, true, nullptr);
        }
    }
    // False for replace is what sets this command apart from OnUpdateGraph, which passes true.
    CalculateFunction(false, false, nullptr);
    DestroyCalcDialog();
}
