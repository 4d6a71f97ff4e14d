// The tool panel commands of TQMView (the class's other files: see TQMView.h): the
// single-value panel and the function catalogue made once per document window and shown at
// the left of the function editor, the value an editor's hover asks for, and the insertion of
// text into the single-value panel or the current editor.

#include "app/TQMView.h"

#include "app/EinzelwertData.h"
#include "app/MyApp.h"
#include "app/QMMDIChildFrame.h"
#include "app/QMXmlResource.h"
#include "app/SingleValueResult.h"
#include "app/TQMEinzelwertPanel.h"
#include "app/TQMFunktionsPanel.h"
#include "app/TQMInteractiveSolverPanel.h"
#include "app/TQMLabelEntryDlg.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEditSearch.h"

#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

wxWindow* TQMView::ToolPanelWindow(const char* name) const {
    // Asked at every idle time for the tool bars' check marks: a search of the whole frame would
    // walk every window of the page, thousands in a large document.
    wxWindow* frame = GetFrame();
    if (!frame) return nullptr;
    const int id = XRCID(name);
    for (wxWindow* child : frame->GetChildren())
        if (child->GetId() == id) return child;
    return nullptr;
}

template <typename Panel>
Panel* TQMView::FindPanel(const char* name) const {
    return dynamic_cast<Panel*>(ToolPanelWindow(name));
}

TQMEinzelwertPanel* TQMView::SingleValuePanel() const { return FindPanel<TQMEinzelwertPanel>("pnlEinzelwert"); }

TQMInteractiveSolverPanel* TQMView::InteractiveSolverPanel() const {
    return FindPanel<TQMInteractiveSolverPanel>("pnlInteractiveSolver");
}

bool TQMView::LoadToolPanel(wxPanel* panel, const char* name) {
    if (QMXmlResource::Get()->LoadPanel(panel, GetFrame(), name)) return true;
    delete panel;
    return false;
}

void TQMView::OnSingleValue(wxCommandEvent&) {
    auto* frame = dynamic_cast<QMMDIChildFrame*>(GetFrame());
    if (!frame || !document) return;
    TQMEinzelwertPanel* panel = SingleValuePanel();
    if (!panel) {
        MyApp& app = wxGetApp();
        EinzelwertData data;
        data.functions.AppendNew();
        data.editor = functionEditor;
        data.history = &document->SinglevalueHistory;
        data.view = this;
        data.numberFormat = app.Winseparators ? app.WinFormat : DefaultNumListFormat;
        panel = new TQMEinzelwertPanel(&data);
        if (!LoadToolPanel(panel, "pnlEinzelwert")) return;
        panel->InitControls();
    }
    frame->LayoutPanes(panel);
}

void TQMView::OnSelectFunction(wxCommandEvent& event) {
    auto* frame = dynamic_cast<QMMDIChildFrame*>(GetFrame());
    if (!frame) return;
    auto* panel = FindPanel<TQMFunktionsPanel>("pnlFunktionen");
    if (!panel) {
        panel = new TQMFunktionsPanel(wxGetApp().Options, this);
        if (!LoadToolPanel(panel, "pnlFunktionen")) return;
        panel->InitControls();
    }
    panel->Show();
    frame->LayoutPanes(panel);
    if (functionEditor && event.GetEventObject() == functionEditor) functionEditor->SetFocus();
}

void TQMView::ReturnFocusFrom(wxWindow& panel) {
    wxWindow* focus = wxWindow::FindFocus();
    if (focus && !panel.IsDescendant(focus)) return;
    TQMEdit* editor = currentEditor ? currentEditor : functionEditor;
    if (editor && editor->IsShownOnScreen()) editor->SetFocus();
}

void TQMView::OnLabelEntry(wxCommandEvent&) {
    if (!labelEntryDlg) {
        auto* dialog = new TQMLabelEntryDlg(this);
        if (!dialog->Create(wxGetApp().GetTopWindow(), 3019, _("Enter labels"))) {
            delete dialog;
            return;
        }
        labelEntryDlg = dialog;
    }
    labelEntryDlg->Show();
    labelEntryDlg->Raise();
}

void TQMView::OnCalculateValue(wxCommandEvent& event) {
    currentEditor = dynamic_cast<TQMEdit*>(event.GetEventObject());
    if (!currentEditor || !document) return;
    TQMEinzelwertPanel* panel = SingleValuePanel();
    if (panel && panel->IsShown()) {
        panel->SetEditor(currentEditor);
        wxCommandEvent request(wxEVT_MENU, XRCID("ICM_WERTBERECHNEN"));
        request.SetEventObject(currentEditor);
        panel->GetEventHandler()->ProcessEvent(request);
        UpdateGraphsAfterHover();
        return;
    }
    std::complex<double> value;
    bool valued = false;
    {
        // The list of its own goes before the update collects the view's: a large document
        // would otherwise hold both at once.
        FunctionArrObj list;
        CollectFunctions(&list, true, currentEditor);
        // Past the last definition there is nothing to show or to recompute.
        const int line = event.GetInt();
        if (line < 1 || line >= list.Count()) return;
        valued = HoverValue(list, line, value);
    }
    // The tip waits for the update: it may move the focus, and the tip goes with the editor's focus.
    UpdateGraphsAfterHover();
    // Errors show no tip; nor does an editor that went during the update.
    if (!valued || !currentEditor) return;
    const ZTPStr text = HoverValueText(*document->Parser, wxGetApp().Numberformat, value,
                                       _("Function value (x = 0) : ").wc_str(), _("Real :").wc_str(),
                                       _(" Imag :").wc_str());
    currentEditor->ShowTipWindow(text);
}

// A changed definition shows at once in the diagrams that update themselves. The update makes
// the remembered diagram active again, which would take the focus from the editor the user is
// typing in. Where no diagram would change, the update (a new collection of every definition
// and a visit of each) is not run at all.
void TQMView::UpdateGraphsAfterHover() {
    if (currentEditor != functionEditor || !functionEditor->IsModified() || !AnyDiagramUpdatesItsGraphs()) return;
    wxWeakRef<wxWindow> focus(wxWindow::FindFocus());
    UpdateGraphs(false);
    if (focus && wxWindow::FindFocus() != focus) focus->SetFocus();
}

bool TQMView::HoverValue(FunctionArrObj& list, int line, std::complex<double>& value) {
    ParserObj& parser = *document->Parser;
    list.Select(line);
    parser.SetFunctionList(&list);
    ParserObj::FehlerRec status;
    parser.Calculate(value, 0.0, 0.0, &status, 0.0, false, nullptr);
    parser.SetFunctionList(functionList);
    return status.Code == 0;
}

void TQMView::InsertText(const wchar_t* text, int selStart, int selEnd) {
    if (TQMEinzelwertPanel* panel = SingleValuePanel(); panel && panel->IsShown()) {
        panel->InsertText(text, selStart, selEnd);
        return;
    }
    if (!currentEditor) currentEditor = functionEditor;
    if (!currentEditor) return;
    unsigned start = 0;
    unsigned end = 0;
    currentEditor->GetSelection(start, end);
    currentEditor->InsertText(text, true, true, true);
    currentEditor->SetSelection(start + static_cast<unsigned>(selStart), start + static_cast<unsigned>(selEnd), true);
    currentEditor->SetFocus();
}
