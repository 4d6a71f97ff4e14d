#include "app/TQMView.h"

#include "app/InternalCommands.h"
#include "app/MyApp.h"
#include "app/QMMDIChildFrame.h"
#include "app/TQMInteractiveSolverPanel.h"
#include "app/TQMLabelEntryDlg.h"
#include "controls/ResizeableEvents.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEditSearch.h"

#include <wx/cmndata.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

namespace {

// The caret position and the diagram readouts there belong to the document's windows; they go
// with them. (An editor on its way out leaves its position standing.)
void ClearStatusBar() {
    wxStatusBar* bar = wxGetApp().StatusBar;
    if (!bar) return;
    for (int field = 0; field < bar->GetFieldsCount(); ++field)
        if (!bar->GetStatusText(field).empty()) bar->SetStatusText(wxEmptyString, field);
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(TQMView, wxView);

TQMView::TQMView() = default;

TQMView::~TQMView() {
    // The panel's step works with the document's parser, which goes with the document.
    if (TQMInteractiveSolverPanel* panel = InteractiveSolverPanel()) panel->DetachView();
    if (auto* dialog = dynamic_cast<TQMLabelEntryDlg*>(labelEntryDlg)) dialog->ForgetView();
    if (labelEntryDlg) labelEntryDlg->Destroy();
    DestroyCalcDialog();
    delete printData;
    delete pageSetupData;
}

bool TQMView::OnCreate(wxDocument* doc, long) {
    QMMDIChildFrame* frame = wxGetApp().MakeChildFrame(doc, this);
    TQMEdit* editor = CreateFunctionEditor(*frame);
    frame->AttachEditor(editor);
    SetFrame(frame);
    printData = new wxPrintData;
    pageSetupData = new wxPageSetupDialogData;
    labelEntryDlg = nullptr;
    calcDlg = nullptr;
    document = dynamic_cast<TQMDocument*>(doc);
    if (document) {
        functionList = document->Functions.get();
        document->Parser->SetFunctionList(functionList);
    }
    Activate(true);
    activeDiagram = nullptr;
    return true;
}

TQMEditSearch* TQMView::CreateFunctionEditor(QMMDIChildFrame& frame) {
    MyApp& app = wxGetApp();
    // A new child frame is still a small square until its tab is laid out; an editor with
    // scroll bars starts no smaller than the toolkit can lay those out in.
    const wxSize size = frame.GetClientSize();
    const int side = QMMDIChildFrame::MinEditorSide;
    auto* editor = new TQMEditSearch(&frame, 1000, wxPoint(0, 0), wxSize(std::max(size.x, side), std::max(size.y, side)),
                               wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER | wxCLIP_CHILDREN | wxWANTS_CHARS,
                               "QM_Edit_Search", app.Winseparators ? &app.WinFormat : nullptr,
                               EditMode::FunctionEditor);
    editor->SetOption((app.EditFlags & EditScrollTrack) != 0, ScrollTrack, false);
    editor->Bind(wxEVT_MENU, &TQMView::OnEditorChildModified, this, Icm::SetModified());
    for (const auto& placed : {wxEVT_RESIZEABLE_CREATED, wxEVT_RESIZEABLE_MOVED, wxEVT_RESIZEABLE_RESIZED,
                                     wxEVT_RESIZEABLE_DESTROYED})
        editor->Bind(placed, &TQMView::OnEditorChildPlaced, this);
    functionEditor = editor;
    return editor;
}

void TQMView::OnActivateView(bool activate, wxView*, wxView*) {
    wxComboBox* box = wxGetApp().ZoomBox;
    if (!activate || !box || !document) return;
    const int entry = box->FindString(wxString::Format("%i%%", document->Zoom), true);
    if (entry != wxNOT_FOUND) box->SetSelection(entry);
}

void TQMView::OnUpdate(wxView*, wxObject*) { Activate(true); }

void TQMView::OnChangeFilename() {
    if (!opening_) {
        wxView::OnChangeFilename();
        markShown_ = GetDocument() && GetDocument()->IsModified();
        return;
    }
    markShown_ = false;
    if (GetFrame() && GetDocument()) GetFrame()->SetLabel(GetDocument()->GetUserReadableName());
}

void TQMView::ShowModifiedMark() {
    if (!opening_ && GetFrame() && document && document->IsModified() != markShown_) OnChangeFilename();
}

// In this toolkit the view destroys its child frame when it is deleted, and the frame deletes
// its view when it is closed by itself: the two are parted before the frame is destroyed here,
// so that neither happens a second time.
bool TQMView::OnClose(bool deleteWindow) {
    if (GetDocument() && !GetDocument()->Close()) return false;
    // The preview prints the document's windows, which go with the view.
    if (previewFrame_) {
        previewFrame_->Hide();
        previewFrame_->Destroy();
    }
    if (TQMInteractiveSolverPanel* panel = InteractiveSolverPanel()) panel->DetachView();
    document = nullptr;
    if (deleteWindow) {
        functionEditor = nullptr;
        TrackActiveDiagram(nullptr);
        currentEditor = nullptr;
        Activate(false);
        if (wxDocChildFrameAnyBase* frame = GetDocChildFrame()) {
            frame->SetView(nullptr);
            SetDocChildFrame(nullptr);
            ClearStatusBar();
            frame->GetWindow()->Destroy();
        }
    }
    SetFrame(nullptr);
    return true;
}

// The toolkit's default printout: the first page of the function editor. The view's own print
// commands print through QMPrintOut instead.
void TQMView::OnDraw(wxDC* dc) {
    if (!functionEditor || !dc) return;
    functionEditor->LayoutForPrinting(*dc);
    functionEditor->DrawPage(*dc, 1);
    functionEditor->RestoreScreenLayout();
}

wxWindow* TQMView::ChildOfEditor(wxObject* object) const {
    if (!functionEditor || !object) return nullptr;
    for (wxWindow* child : functionEditor->GetChildren())
        if (child == object) return child;
    return nullptr;
}

bool TQMView::IsEditorModified() const { return functionEditor && functionEditor->IsModified(); }
