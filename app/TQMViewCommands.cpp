// The view's event table and its handlers of internal commands (the class's other files: see
// TQMView.h).

#include "app/TQMView.h"

#include "app/DiagramDeletionQuestion.h"
#include "app/InternalCommands.h"
#include "app/MyApp.h"
#include "controls/DeleteWindowRequest.h"
#include "controls/MyMacroRecorder.h"
#include "diagram/gui/TQMGraphControl.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEditSearch.h"

#include <wx/msgdlg.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

void TQMView::OnSetModified(wxCommandEvent&) {
    if (document) document->Modify(true);
}

// A diagram's own notification ends here; its ICM_SETMODIFIED has marked the change already.
void TQMView::OnSetDiagramModified(wxCommandEvent&) {}

void TQMView::OnSetActiveDiagram(wxCommandEvent& event) {
    wxWindow* window = ChildOfEditor(event.GetEventObject());
    SetActiveDiagram(window && window->IsKindOf(wxClassInfo::FindClass("TQMGraphControl")) ? window
                                                                                            : nullptr);
}

void TQMView::OnEditSetFocus(wxCommandEvent& event) {
    currentEditor = dynamic_cast<TQMEdit*>(event.GetEventObject());
}

void TQMView::OnGetFunctions(wxCommandEvent&) {
    if (functionEditor) CollectFunctions(nullptr, true, nullptr);
}

void TQMView::OnRenumberChildren(wxCommandEvent&) { RenumberChildren(); }

void TQMView::OnClearModified(wxCommandEvent&) {
    if (functionEditor) {
        functionEditor->SetModified(false);
        functionEditor->Undo().Reset();
    }
    if (document) document->Modify(false);
    if (opening_) {
        opening_ = false;
        OnChangeFilename();
    }
}

// A diagram may be deleted from another window (Ctrl+Del deletes the active diagram wherever
// the user is): its question names it.
wxString TQMView::DeleteQuestion(wxWindow& window) const {
    auto* diagram = dynamic_cast<TQMGraphControl*>(&window);
    if (!diagram || !functionEditor) return _("Delete active window ?\n\nThis command cannot be undone !");
    std::vector<wxPoint> places;
    size_t index = 0;
    for (wxWindow* child : functionEditor->GetChildren())
        if (dynamic_cast<TQMGraphControl*>(child)) {
            if (child == diagram) index = places.size();
            places.push_back(child->GetPosition());
        }
    std::vector<std::wstring> graphs;
    for (const GraphDataObj& graph : diagram->DiagData.Graphs.Graphs()) graphs.emplace_back(graph.Name);
    return DiagramDeletionQuestion::Text(DiagramDeletionQuestion::PlaceFromTop(places, index),
                                         static_cast<int>(places.size()), graphs);
}

void TQMView::OnDeleteWindow(wxCommandEvent& event) {
    // A posted request may arrive after its window is gone: only a live child counts. A page
    // window's Delete key names itself by its id.
    wxWindow* window = ChildOfEditor(event.GetEventObject());
    if (!window && functionEditor && event.GetInt() != 0)
        window = DeleteWindowRequest::FindTarget(*functionEditor, event);
    if (!window) return;
    // The question takes the keyboard while it is open, and the main window gets it back only
    // some time after the answer: the window that had it is remembered now.
    const wxWeakRef<wxWindow> keyboard(wxWindow::FindFocus());
    MyApp& app = wxGetApp();
    if ((app.Options & OptWarnDelete) && !CurrentMacroRecorder().Playing()) {
        const int answer = wxMessageBox(DeleteQuestion(*window), "Quarvelmatix",
                                        wxYES_NO | wxICON_QUESTION | wxCENTRE, app.GetTopWindow());
        if (answer != wxYES) return;
    }
    // Asked before the window goes: an equations window takes its editor with it.
    if (currentEditor && (currentEditor == window || currentEditor->GetParent() == window))
        currentEditor = nullptr;
    // A window that stays keeps the keyboard; one that goes leaves it to the page.
    if (keyboard && keyboard != window && !window->IsDescendant(keyboard)) keyboard->SetFocus();
    window->Destroy();
    if (activeDiagram == window) activeDiagram = nullptr;
    if (document) document->Modify(true);
}

void TQMView::OnUpdateSave(wxUpdateUIEvent& event) {
    event.Enable(document && document->IsModified());
}

// A change inside the function editor (a diagram, an equations pane) marks only the editor;
// the editor's own notification goes on to the view.
void TQMView::OnEditorChildModified(wxCommandEvent& event) {
    if (!functionEditor || event.GetEventObject() == functionEditor) {
        event.Skip();
        return;
    }
    functionEditor->SetModified(true);
    ShowModifiedMark();
}

// A window added, moved, resized or removed on the page marks the function editor modified
// in the editor's own handler, which runs after this one; the title's mark follows at once.
void TQMView::OnEditorChildPlaced(wxCommandEvent& event) {
    event.Skip();
    if (opening_ || markShown_ || !functionEditor) return;
    functionEditor->SetModified(true);
    ShowModifiedMark();
}

// clang-format off
const wxEventTable TQMView::sm_eventTable = {&wxView::sm_eventTable, &TQMView::sm_eventTableEntries[0]};
const wxEventTable* TQMView::GetEventTable() const { return &TQMView::sm_eventTable; }

// Rows marked "recorded" are the view's macro commands.
const wxEventTableEntry TQMView::sm_eventTableEntries[] = {
    EVT_MENU(XRCID("ICM_MACRO"), TQMView::OnMacroStep)                      // 1  macro step
    EVT_MENU(XRCID("CMD_DELWINDOW"), TQMView::OnDeleteWindow)               // 2  recorded
    EVT_MENU(XRCID("CMD_EDITFONT"), TQMView::OnRecordedEditFont)            // 3  recorded
    EVT_MENU(wxID_PASTE, TQMView::OnPaste)                                  // 4  recorded
    EVT_UPDATE_UI(wxID_PASTE, TQMView::OnUpdatePaste)                       // 5
    EVT_MENU(wxID_COPY, TQMView::OnEditCommand)                             // 6  recorded
    EVT_UPDATE_UI(wxID_COPY, TQMView::OnUpdateEditCommand)                  // 7
    EVT_MENU(wxID_CUT, TQMView::OnEditCommand)                              // 8  recorded
    EVT_UPDATE_UI(wxID_CUT, TQMView::OnUpdateEditCommand)                   // 9
    EVT_MENU(XRCID("CMD_COPYBRACKETS"), TQMView::OnEditCommand)             // 10 recorded
    EVT_UPDATE_UI(XRCID("CMD_COPYBRACKETS"), TQMView::OnUpdateEditCommand)  // 11
    EVT_MENU(XRCID("ICM_DELWINDOW"), TQMView::OnDeleteWindow)               // 12
    EVT_MENU(XRCID("ICM_SETMODIFIED"), TQMView::OnSetModified)              // 13
    EVT_MENU(XRCID("ICM_RENUMBERCHILDREN"), TQMView::OnRenumberChildren)    // 14
    EVT_MENU(XRCID("ICM_EDITSETFOCUS"), TQMView::OnEditSetFocus)            // 15
    EVT_MENU(XRCID("ICM_GETFUNKTIONS"), TQMView::OnGetFunctions)            // 16
    EVT_MENU(XRCID("ICM_SETDIAGMODIFIED"), TQMView::OnSetDiagramModified)   // 17
    EVT_MENU(XRCID("ICM_SETAKDIAG"), TQMView::OnSetActiveDiagram)           // 18
    EVT_MENU(wxID_PREVIEW, TQMView::OnPrintPreview)                         // 19 print preview
    EVT_MENU(wxID_PRINT, TQMView::OnFilePrint)                              // 20 print
    EVT_MENU(wxID_PRINT_SETUP, TQMView::OnPageSetup)                        // 21 page setup
    EVT_UPDATE_UI(XRCID("ICM_DELDIAG"), TQMView::OnUpdateDeleteDiagram)     // 22
    EVT_MENU(XRCID("CMD_PAGEBREAK"), TQMView::OnPageBreak)                  // 23 recorded
    EVT_UPDATE_UI(XRCID("CMD_PAGEBREAK"), TQMView::OnUpdateEditorCommand)   // 24
    EVT_MENU(XRCID("CMD_UPDATEALLGRAPHS"), TQMView::OnUpdateAllGraphs)      // 25 recorded
    EVT_MENU(XRCID("CMD_NEWDIAGRAM"), TQMView::OnNewDiagram)                // 26 recorded
    EVT_UPDATE_UI(XRCID("CMD_NEWDIAGRAM"), TQMView::OnUpdateFunctionEditorCommand) // 27
    EVT_MENU(XRCID("CMD_NEWEQUATIONS"), TQMView::OnNewEquations)            // 28 recorded
    EVT_UPDATE_UI(XRCID("CMD_NEWEQUATIONS"), TQMView::OnUpdateFunctionEditorCommand) // 29
    EVT_MENU(XRCID("CMD_NEWGRAPH"), TQMView::OnNewGraph)                    // 30 recorded
    EVT_UPDATE_UI(XRCID("CMD_NEWGRAPH"), TQMView::OnUpdateGraphCommand)     // 31
    EVT_MENU(XRCID("CMD_UPDATEGRAPH"), TQMView::OnUpdateGraph)              // 32 recorded
    EVT_UPDATE_UI(XRCID("CMD_UPDATEGRAPH"), TQMView::OnUpdateGraphCommand)  // 33
    EVT_MENU(XRCID("ICM_CLEARMODIFIED"), TQMView::OnClearModified)          // 34
    EVT_MENU(XRCID("ICM_LABELENTRY"), TQMView::OnLabelEntry)                // 35
    EVT_UPDATE_UI(XRCID("ICM_LABELENTRY"), TQMView::OnUpdateEditorCommand)  // 36
    EVT_MENU(XRCID("ICM_EDITFONT"), TQMView::OnEditFont)                    // 37
    EVT_UPDATE_UI(XRCID("ICM_EDITFONT"), TQMView::OnUpdateEditorCommand)    // 38
    EVT_MENU(XRCID("ICM_ZOOM"), TQMView::OnZoom)                            // 39
    EVT_MENU(XRCID("ICM_SELECTFUNCTION"), TQMView::OnSelectFunction)        // 40
    EVT_UPDATE_UI(XRCID("ICM_SELECTFUNCTION"), TQMView::OnUpdateSelectFunction) // 41
    EVT_MENU(XRCID("ICM_INTERACTIVESOLVER"), TQMView::OnInteractiveSolver) // 42
    EVT_UPDATE_UI(XRCID("ICM_INTERACTIVESOLVER"), TQMView::OnUpdateInteractiveSolver) // 43
    EVT_MENU(XRCID("ICM_SOLVER"), TQMView::OnSolver)                        // 44
    EVT_UPDATE_UI(XRCID("ICM_SOLVER"), TQMView::OnUpdateEditorCommand)      // 45
    EVT_MENU(XRCID("ICM_APPROXIMATIONFUNCTION"), TQMView::OnApproximationFunction) // 46
    EVT_MENU(XRCID("ICM_SINGLEVALUE"), TQMView::OnSingleValue)              // 47
    EVT_UPDATE_UI(XRCID("ICM_SINGLEVALUE"), TQMView::OnUpdateSingleValue)   // 48
    EVT_UPDATE_UI(wxID_SAVE, TQMView::OnUpdateSave)                         // 49
    EVT_MENU(wxID_DUPLICATE, TQMView::OnSendDocument)                       // 50 send by e-mail
    EVT_MENU(XRCID("ICM_FEEDBACK"), TQMView::OnFeedback)                    // 51
    EVT_MENU(XRCID("ICM_HOMEPAGE"), TQMView::OnHomepage)                    // 52
    EVT_MENU(XRCID("ICM_FORUM"), TQMView::OnForum)                          // 53
    EVT_MENU(XRCID("ICM_WERTBERECHNEN"), TQMView::OnCalculateValue)         // 54 hover value
    EVT_MENU(XRCID("ICM_RECORDMACRO"), TQMView::OnRecordMacro)              // 55
    EVT_UPDATE_UI(XRCID("ICM_RECORDMACRO"), TQMView::OnUpdateRecordMacro) // 56
    EVT_MENU(XRCID("ICM_ENDMACRO"), TQMView::OnEndMacro)                    // 57
    EVT_UPDATE_UI(XRCID("ICM_ENDMACRO"), TQMView::OnUpdateEndMacro)        // 58
    EVT_MENU(XRCID("ICM_PLAYMACRO"), TQMView::OnPlayMacro)                  // 59
    EVT_UPDATE_UI(XRCID("ICM_PLAYMACRO"), TQMView::OnUpdateRecordMacro)   // 60
    EVT_MENU(wxID_UNDO, TQMView::OnEditCommand)                             // 61 recorded
    EVT_UPDATE_UI(wxID_UNDO, TQMView::OnUpdateEditCommand)                  // 62
    EVT_MENU(wxID_REDO, TQMView::OnEditCommand)                             // 63 recorded
    EVT_UPDATE_UI(wxID_REDO, TQMView::OnUpdateEditCommand)                  // 64
wxEND_EVENT_TABLE()
// clang-format on

int TQMView::EventTableSize() {
    int n = 0;
    while (sm_eventTableEntries[n].m_fn) ++n;
    return n;
}
