// The interactive solver commands of TQMView (the class's other files: see TQMView.h): the
// panel made once per document window, the preparation of a step on the lines selected in an
// equations window, and the writing of its results in their place.

#include "app/TQMView.h"

#include "app/MyApp.h"
#include "app/QMMDIChildFrame.h"
#include "app/QMXmlResource.h"
#include "app/StepResultText.h"
#include "app/TQMInteractiveSolverPanel.h"
#include "app/TQMLabelComboBox.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEditSearch.h"
#include "editor/gui/TQMEquationsControl.h"
#include "solver/SolverErrorText.h"
#include "solver/SolverObj.h"

#include <wx/msgdlg.h>
#include <wx/xrc/xmlres.h>

namespace {

// The whole lines the selection touches: from the start of its first line to the start of
// the line after its last one (the end of the text for the last line). A selection that ends
// at a line start takes that line only when it is empty.
void SelectedLineRange(TQMEdit& editor, unsigned& start, unsigned& end) {
    unsigned selStart = 0;
    unsigned selEnd = 0;
    editor.GetSelection(selStart, selEnd);
    start = editor.GetLineStart(editor.GetLineOfPosition(static_cast<int>(selStart)));
    const int endLine = editor.GetLineOfPosition(static_cast<int>(selEnd));
    end = editor.GetLineStart(endLine);
    if (selEnd > end || selStart == selEnd)
        end = endLine + 1 < editor.LineCount() ? editor.GetLineStart(endLine + 1) : editor.GetTextLength();
}

std::wstring TextBetween(TQMEdit& editor, unsigned start, unsigned end) {
    const std::wstring text = editor.GetPlainText();
    if (start > end || end > text.size()) return std::wstring();
    return text.substr(start, end - start);
}

void ShowSolverMessage(const wxString& text) {
    wxMessageBox(text, "Quarvelmatix", wxOK | wxICON_EXCLAMATION | wxCENTRE, wxGetApp().GetTopWindow());
}

}  // namespace

void TQMView::OnInteractiveSolver(wxCommandEvent&) {
    auto* frame = dynamic_cast<QMMDIChildFrame*>(GetFrame());
    if (!frame || !document) return;
    TQMInteractiveSolverPanel* panel = InteractiveSolverPanel();
    if (!panel) {
        InteractiveSolverData data;
        data.View = this;
        data.Parser = document->Parser.get();
        panel = new TQMInteractiveSolverPanel(data);
        if (!LoadToolPanel(panel, "pnlInteractiveSolver")) return;
        auto* box = new TQMLabelComboBox(panel, XRCID("ID_EXPRESSION"), this);
        wxXmlResource::Get()->AttachUnknownControl("ID_EXPRESSION", box, panel);
        // Attaching names the box after the placeholder.
        box->SetName("comboBox");
    }
    // GTK opens no list that is empty, and a click on the box's arrow gives it no focus: the
    // labels are there before the user first reaches for them.
    if (auto* box = dynamic_cast<TQMLabelComboBox*>(panel->FindWindow(XRCID("ID_EXPRESSION"))))
        TQMLabelComboBox::FillLabels(*box, this, true);
    panel->Show();
    frame->LayoutPanes(panel);
}

bool TQMView::PrepareInteractiveStep() {
    TQMInteractiveSolverPanel* panel = InteractiveSolverPanel();
    if (!panel) return false;
    EquationTarget& target = panel->Target();
    target = EquationTarget();
    // Without a current editor the function editor is meant, as for "Set" and "Insert".
    if (!currentEditor || currentEditor == functionEditor) {
        if (SolverObj* solver = panel->Record().Solver) solver->SetError(SolverNotInFunctionEditor);
        return false;
    }
    target.editor = currentEditor;
    SelectedLineRange(*currentEditor, target.start, target.end);
    target.text = TextBetween(*currentEditor, target.start, target.end);
    FunctionArrObj& equations = panel->Equations();
    CollectFunctions(&equations, false, currentEditor);
    // The solver drops the lines without a left side; they are written back as they are.
    for (int i = 1; i < equations.Count() && equations.Select(i); ++i)
        target.taken.push_back(equations.Current().Label.Length() > 0);
    panel->Record().Solver->Init();
    return true;
}

bool TQMView::CheckEquationsWindow() const {
    if (functionEditor)
        for (wxWindow* child : functionEditor->GetChildren())
            if (dynamic_cast<TQMEquationsControl*>(child) && !child->IsBeingDeleted()) return true;
    ShowSolverMessage(_("The interactive solver works on the equations of an equations window, and this "
                        "document has none.\nInsert one with Insert > New equations window."));
    return false;
}

void TQMView::ReplaceSelectedEquations(FunctionArrObj& list, SolverObj* solver, const EquationTarget* target) {
    if (solver && solver->errorCode != 0) {
        ShowSolverMessage(SolverErrorText(solver->errorCode).c_str());
        return;
    }
    TQMEdit* editor = target ? target->editor.get() : currentEditor ? currentEditor.get() : functionEditor;
    if (!editor) return;
    unsigned start = 0;
    unsigned end = 0;
    SelectedLineRange(*editor, start, end);
    if (target) {
        // The user may have gone on working while the step ran: the results belong to the
        // lines it started on, and nowhere else.
        if (TextBetween(*editor, target->start, target->end) != target->text) {
            ShowSolverMessage(_("The lines the solver worked on have changed meanwhile; its results were not written."));
            return;
        }
        start = target->start;
        end = target->end;
    }
    editor->SetSelection(start, end, false);
    std::vector<std::wstring> results;
    for (int i = 1; i < list.Count() && list.Select(i); ++i) {
        const CpxObj& entry = list.Current();
        std::wstring equation(entry.Label.c_str(), entry.Label.Length());
        if (entry.Label.Length() > 0 && entry.Term.Length() > 0) equation += L" = ";
        equation.append(entry.Term.c_str(), entry.Term.Length());
        results.push_back(std::move(equation));
    }
    std::wstring text;
    if (target) {
        text = StepResultText(SplitLines(target->text), target->taken, results);
    } else {
        for (const std::wstring& equation : results) text += equation + L"\r\n";
    }
    if (!text.empty()) editor->InsertText(text.c_str(), true, true, true);
    editor->SetSelection(start, editor->GetLineStart(-1), true);
}
