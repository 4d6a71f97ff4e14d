// The view's window commands (new diagram, zoom, page break), the editor font commands and the
// update-UI rules that follow the focus and the panels (the class's other files: see
// TQMView.h).

#include "app/TQMView.h"

#include "app/MyApp.h"
#include "controls/FontPicker.h"
#include "controls/MacroCommandData.h"
#include "controls/MyMacroRecorder.h"
#include "diagram/gui/TQMGraphControl.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEditSearch.h"
#include "editor/gui/TQMEquationsControl.h"

#include <wx/xrc/xmlres.h>

void TQMView::OnZoom(wxCommandEvent&) {
    if (!document || !functionEditor) return;
    document->Zoom = wxGetApp().Zoom;
    // The function editor moves and rescales the embedded windows too; the equations panes'
    // text takes the same factor first, so that a pane resized with its window finds its text
    // at the size it is shown in and keeps its scroll position.
    const float zoom = static_cast<float>(document->Zoom) * 0.01f;
    for (wxWindow* child : functionEditor->GetChildren())
        if (auto* equations = dynamic_cast<TQMEquationsControl*>(child))
            if (TQMChildEdit* pane = equations->Pane()) pane->SetZoom(zoom);
    functionEditor->SetZoom(zoom);
    functionEditor->SetFocus();
    document->Modify(true);
}

// Page breaks belong to the function editor whichever editor has the focus.
void TQMView::OnPageBreak(wxCommandEvent&) {
    if (functionEditor) functionEditor->InsertPageBreak();
}

void TQMView::OnNewDiagram(wxCommandEvent&) { AddDefaultDiagram(); }

void TQMView::OnNewEquations(wxCommandEvent&) {
    TQMEquationsControl* window = CreateEquationsWindow(wxPoint(100, 100), wxSize(100, 100), EquationsContent());
    if (!window) return;
    // The user made the window to type in it.
    if (TQMChildEdit* pane = window->Pane()) pane->SetFocus();
    document->Modify(true);
}

TQMEdit* TQMView::FocusedEditor() const { return dynamic_cast<TQMEdit*>(wxWindow::FindFocus()); }

// The function editor's font is the document's, stored with the next save; an equations
// pane's font is its own.
void TQMView::TakeEditorFont(TQMEdit& editor, const FontRec& font) {
    ApplyEditorFont(editor, font);
    if (&editor == functionEditor) {
        editorFont = font;
        if (document) document->EditorFont = font;
    }
    if (document) document->Modify(true);
}

// Macro playback hands over the recorded command element as the event's client data.
void TQMView::OnRecordedEditFont(wxCommandEvent& event) {
    TQMEdit* editor = FocusedEditor();
    if (!editor) return;
    FontRec font{L"Arial", 12, 0, 0};
    if (const auto* command = static_cast<const QMXmlNode*>(event.GetClientData()))
        ReadFontCommand(*command, font);
    TakeEditorFont(*editor, font);
}

void TQMView::OnEditFont(wxCommandEvent&) {
    TQMEdit* editor = FocusedEditor();
    if (!editor) return;
    FontRec font{L"Arial", 12, 0, 0};
    ReadWindowFont(*editor, font);
    // The record changes only on OK; either way it is applied.
    ChooseFont(functionEditor, font, _("Function editor"));
    TakeEditorFont(*editor, font);
    RecordFontCommand(CurrentMacroRecorder(), editor->GetId(), font);
}

TQMGraphControl* TQMView::DiagramToDelete() const {
    if (!functionEditor) return nullptr;
    for (wxWindow* window = wxWindow::FindFocus(); window && window != functionEditor;
         window = window->GetParent())
        if (auto* diagram = dynamic_cast<TQMGraphControl*>(window))
            if (diagram->GetParent() == functionEditor) return diagram;
    TQMGraphControl* active = ActiveGraphControl();
    return active && active->GetParent() == functionEditor ? active : nullptr;
}

void TQMView::OnUpdateDeleteDiagram(wxUpdateUIEvent& event) {
    event.Enable(DiagramToDelete() != nullptr);
}

void TQMView::OnUpdateEditorCommand(wxUpdateUIEvent& event) {
    event.Enable(FocusedEditor() != nullptr);
}

void TQMView::OnUpdateFunctionEditorCommand(wxUpdateUIEvent& event) {
    event.Enable(functionEditor && wxWindow::FindFocus() == functionEditor);
}

// The graph commands work from the function editor and from the active diagram: a new diagram
// takes the keyboard, and a graph calculated then goes into it.
bool TQMView::GraphCommandsFocused() const {
    wxWindow* focus = wxWindow::FindFocus();
    return functionEditor && focus && (focus == functionEditor || focus == activeDiagram);
}

void TQMView::OnUpdateGraphCommand(wxUpdateUIEvent& event) { event.Enable(GraphCommandsFocused()); }

void TQMView::OnUpdateSelectFunction(wxUpdateUIEvent& event) { CheckPanel(event, "pnlFunktionen"); }

void TQMView::OnUpdateInteractiveSolver(wxUpdateUIEvent& event) {
    CheckPanel(event, "pnlInteractiveSolver");
}

void TQMView::OnUpdateSingleValue(wxUpdateUIEvent& event) { CheckPanel(event, "pnlEinzelwert"); }

// A panel counts while its window exists below the child frame, shown or hidden.
void TQMView::CheckPanel(wxUpdateUIEvent& event, const char* panel) {
    event.Check(ToolPanelWindow(panel) != nullptr);
}
