// The solve command of TQMView (the class's other files: see TQMView.h): the view lends the
// command its editors, its document's templates, histories and parser through SolverHost.

#include "app/TQMView.h"

#include "app/MyApp.h"
#include "app/SolveCommand.h"
#include "app/SolverHost.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEditSearch.h"

namespace {

// Answers each request from the view's state at the moment of the call, holding only a reference
// to the view. OnSolver builds one on the stack for each command, and only once the view has a
// document, because the accessors below dereference the document unchecked.
class ViewSolverHost : public SolverHost {
public:
    explicit ViewSolverHost(TQMView& view) : view_(view) {}

    // Null when the focus is nowhere or in a window that is not an editor.
    TQMEdit* FocusedEditor() override { return dynamic_cast<TQMEdit*>(wxWindow::FindFocus()); }
    TQMEdit* CurrentEditor() override { return view_.currentEditor; }
    TQMEdit* FunctionEditor() override { return view_.functionEditor; }
    void CollectFunctions(FunctionArrObj* list, bool allLines, TQMEdit& editor) override {
        view_.CollectFunctions(list, allLines, &editor);
    }
    // These go out by reference, so whatever the command changes in them changes in the document
    // itself.
    AuflVorlageObj& SolveTemplates() override { return view_.document->SolveTemplates; }
    QMComboData& ResultHistory() override { return view_.document->ResultHistory; }
    QMComboData& KeepHistory() override { return view_.document->KeepHistory; }
    QMComboData& KeeptogetherHistory() override { return view_.document->KeeptogetherHistory; }
    ParserObj& Parser() override { return *view_.document->Parser; }
    bool IsModified() override { return view_.document->IsModified(); }
    void Save() override {
        // Without a manager this does nothing, and the caller gets no result either way.
        if (wxDocManager* manager = view_.document->GetDocumentManager()) {
            wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
            manager->OnFileSave(save);
        }
    }
    void MarkModified() override { view_.document->Modify(true); }
    wxWindow* TopWindow() override { return wxGetApp().GetTopWindow(); }

private:
    TQMView& view_;
};

}  // namespace

void TQMView::OnSolver(wxCommandEvent&) {
    if (!document) return;
    // The host lives only until this handler returns, so nothing may keep a reference to it after
    // Run.
    ViewSolverHost host(*this);
    SolveCommand(host).Run();
}

void TQMView::BracketLabels(FunctionArrObj& list, int first, int last) {
    SolveCommand::BracketLabels(list, first, last);
}
