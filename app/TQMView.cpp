#include "app/TQMView.h"

#include "app/InternalCommands.h"
#include "app/MyApp.h"
#include "app/QMMDIChildFrame.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEdit.h"

#include <wx/cmndata.h>
#include <wx/combobox.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(TQMView, wxView);

// The records of the embedded windows (diagrams, pictures, equations windows) as the document
// brought them. The windows themselves are built from these once their classes exist; until
// then the records are kept here unchanged and handed back when the document is saved, so a
// stored document keeps its diagrams and pictures.
struct TQMView::KeptRecords {
    std::unique_ptr<DiagDataArrObj> diagrams;
    PictureArrObj pictures;
    EquationsArrObj equations;
};

TQMView::TQMView() : kept_(std::make_unique<KeptRecords>()) {}

TQMView::~TQMView() {
    if (labelEntryDlg) labelEntryDlg->Destroy();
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

TQMEdit* TQMView::CreateFunctionEditor(QMMDIChildFrame& frame) {
    MyApp& app = wxGetApp();
    // A new child frame is still a small square until its tab is laid out; an editor with
    // scroll bars starts no smaller than the toolkit can lay those out in.
    const wxSize size = frame.GetClientSize();
    auto* editor = new TQMEdit(&frame, 1000, wxPoint(0, 0), wxSize(std::max(size.x, 100), std::max(size.y, 100)),
                               wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER | wxCLIP_CHILDREN | wxWANTS_CHARS,
                               "QM_Edit_Search", app.Winseparators ? &app.WinFormat : nullptr,
                               EditMode::FunctionEditor);
    editor->SetOption((app.EditFlags & EditScrollTrack) != 0, ScrollTrack, false);
    editor->Bind(wxEVT_MENU, &TQMView::OnEditorChildModified, this, Icm::SetModified());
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

// In this toolkit the view destroys its child frame when it is deleted, and the frame deletes
// its view when it is closed by itself: the two are parted before the frame is destroyed here,
// so that neither happens a second time.
bool TQMView::OnClose(bool deleteWindow) {
    if (GetDocument() && !GetDocument()->Close()) return false;
    document = nullptr;
    if (deleteWindow) {
        functionEditor = nullptr;
        activeDiagram = nullptr;
        currentEditor = nullptr;
        Activate(false);
        if (wxDocChildFrameAnyBase* frame = GetDocChildFrame()) {
            frame->SetView(nullptr);
            SetDocChildFrame(nullptr);
            frame->GetWindow()->Destroy();
        }
    }
    SetFrame(nullptr);
    return true;
}

// The toolkit's default printout: the function editor laid out for the device. Drawing its
// first page comes with the print commands.
void TQMView::OnDraw(wxDC* dc) {
    if (!functionEditor || !dc) return;
    functionEditor->LayoutForPrinting(*dc);
    functionEditor->RestoreScreenLayout();
}

void TQMView::SetActiveDiagram(wxWindow* diagram) { activeDiagram = diagram; }

int TQMView::KeptDiagramCount() const { return kept_->diagrams ? kept_->diagrams->Count() : 0; }

wxWindow* TQMView::ChildOfEditor(wxObject* object) const {
    if (!functionEditor || !object) return nullptr;
    for (wxWindow* child : functionEditor->GetChildren())
        if (child == object) return child;
    return nullptr;
}

void TQMView::BuildDocumentWindows(bool newDiagram) {
    if (!document) return;
    KeepEmbeddedRecords(newDiagram);
    FillEditorFromDocument();
    Icm::Post(*this, Icm::ClearModified());
    if (wxGetApp().Options & OptFuncSelVisible) Icm::Post(*this, Icm::SelectFunction());
}

// Where the diagram, picture and equations windows will be built: the model's diagram list is
// emptied as building does, and every record is kept for saving.
void TQMView::KeepEmbeddedRecords(bool newDiagram) {
    kept_->diagrams = std::make_unique<DiagDataArrObj>(*document->Diagrams);
    document->Diagrams->DeleteAll();
    if (newDiagram) kept_->diagrams->AppendNew();
    kept_->pictures = *document->Pictures;
    kept_->equations = *document->EquationsWindows;
}

void TQMView::StoreViewState(DiagDataPtArrObj& diagrams) {
    if (!document) return;
    FillDocumentFromEditor();
    if (kept_->diagrams) {
        for (DiagDataObj& diagram : *kept_->diagrams) {
            diagrams.AppendNew();
            diagrams.Current() = &diagram;
        }
    }
    *document->Pictures = kept_->pictures;
    *document->EquationsWindows = kept_->equations;
}

void TQMView::ResetUndo() {
    if (!functionEditor) return;
    functionEditor->Undo().Reset();
    functionEditor->SetModified(false);
}

bool TQMView::IsEditorModified() const { return functionEditor && functionEditor->IsModified(); }

// One editor line per function entry; entry 0 is the list's placeholder.
void TQMView::FillEditorFromDocument() {
    if (!functionEditor) return;
    BruchArrObj& lines = functionEditor->Lines();
    lines.Reset();
    lines.Select(1);
    int n = 0;
    for (const CpxObj& function : *document->Functions) {
        if (n++ == 0) continue;
        if (n > 2) lines.AppendNew();
        ZTPStr text(function.Label);
        text.Append(function.Parameters);
        if (text.Length() > 0 && function.Term.Length() > 0) text.Append(L" = ");
        text.Append(function.Term);
        lines.Current().text = text.c_str();
    }
    functionEditor->BeginMeasuring();
    functionEditor->LayoutLines(1, functionEditor->LineCount(), false);
    functionEditor->EndMeasuring();
    functionEditor->UpdateScrollbars(true, 0, true);
    functionEditor->RefreshAll(true);
}

void TQMView::FillDocumentFromEditor() {
    if (!functionEditor || !document) return;
    FunctionArrObj& functions = *document->Functions;
    functions.DeleteAll();
    functions.AppendNew();
    BruchArrObj& lines = functionEditor->Lines();
    for (int line = 1; line <= functionEditor->LineCount(); ++line) {
        lines.Select(line);
        functions.AppendNew();
        functions.Current().Term = lines.Current().text.c_str();
    }
}
