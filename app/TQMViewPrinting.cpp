// Page settings, preview and printing of TQMView (the class's other files: see TQMView.h). The
// view keeps the toolkit's print data and page setup data; each editor keeps its own page
// settings in millimetres, brought in line with them here. Printing runs the toolkit's print
// dialog, through which GTK prints to a printer or a PDF file.

#include "app/TQMView.h"

#include "app/MyApp.h"
#include "app/PageViewFrame.h"
#include "diagram/gui/TQMGraphControl.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/QMPrintOut.h"
#include "editor/gui/TQMEditSearch.h"
#include "platform/gui/FirstShowSize.h"

#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/paper.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int DefaultMargin = 15;
// A4 in tenths of a millimetre.
const wxSize A4Tenths(2100, 2970);

// The paper the print data name, in whole millimetres and oriented as asked; A4 when they
// name none. Outside a print run GTK has no printer device, so this is where the paper size
// of the page layout comes from.
wxSize PaperMillimetres(const wxPrintData& data, bool landscape) {
    wxSize tenths;
    if (wxThePrintPaperDatabase)
        if (const wxPrintPaperType* type = wxThePrintPaperDatabase->FindPaperType(data.GetPaperId()))
            tenths = type->GetSize();
    if (tenths.x <= 0 || tenths.y <= 0) tenths = A4Tenths;
    wxSize mm(tenths.x / 10, tenths.y / 10);
    if (landscape != (mm.x > mm.y)) mm = wxSize(mm.y, mm.x);
    return mm;
}

// The paper of a printer device in whole millimetres; empty when the device tells none. A
// device measures its paper in its own pixels, so A4's 210 mm can come back as 209.97: paper
// within a millimetre of the page the editor is set for is that page, and the print changes
// nothing; other paper, chosen in the print dialog, is rounded.
wxSize DevicePaperMillimetres(const wxDC& dc, const wxSize& current) {
    const wxSize pixels = dc.GetSize();
    const wxSize ppi = dc.GetPPI();
    if (ppi.x <= 0 || ppi.y <= 0) return wxSize();
    const double width = pixels.x * 25.4 / ppi.x;
    const double height = pixels.y * 25.4 / ppi.y;
    if (std::abs(width - current.x) < 1.0 && std::abs(height - current.y) < 1.0) return current;
    return wxSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
}

// The printout that gives an editor the paper of the printer the user chose, once the print
// dialog has made its device and before the pages are counted.
class ChosenPrinterOut : public QMPrintOut {
public:
    ChosenPrinterOut(wxWindow* window, const wxString& title, std::function<void(wxDC*)> prepare)
        : QMPrintOut(window, title), prepare_(std::move(prepare)) {}

    void OnPreparePrinting() override {
        if (prepare_ && !IsPreview() && GetDC()) prepare_(GetDC());
        QMPrintOut::OnPreparePrinting();
    }

private:
    std::function<void(wxDC*)> prepare_;
};

}  // namespace

void TQMView::ApplyPageSettings(TQMEdit* editor, bool fromDocument, wxDC* dc) {
    if (!editor || !document || !printData || !pageSetupData) return;
    if (fromDocument) printData->SetOrientation(document->PageLandscape ? wxLANDSCAPE : wxPORTRAIT);
    const bool isFunctionEditor = editor == functionEditor;

    wxSize paper;
    if (dc && dc->IsOk()) {
        int width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
        bool landscape = false, colour = false;
        editor->GetPageSettings(width, height, left, top, right, bottom, landscape, colour);
        paper = DevicePaperMillimetres(*dc, wxSize(width, height));
    }
    bool printLandscape = printData->GetOrientation() == wxLANDSCAPE;
    // The printer's paper lies as the print dialog turned it.
    if (paper.x > 0 && paper.y > 0 && paper.x != paper.y) printLandscape = paper.x > paper.y;
    if (!fromDocument && isFunctionEditor) document->PageLandscape = printLandscape ? 1 : 0;
    if (fromDocument) {
        pageSetupData->SetMarginTopLeft(wxPoint(DefaultMargin, DefaultMargin));
        pageSetupData->SetMarginBottomRight(wxPoint(DefaultMargin, DefaultMargin));
    }
    const bool landscape = isFunctionEditor ? printLandscape : true;
    if (paper.x <= 0 || paper.y <= 0) paper = PaperMillimetres(*printData, landscape);

    wxPoint topLeft(DefaultMargin, DefaultMargin);
    wxPoint bottomRight(DefaultMargin, DefaultMargin);
    if (isFunctionEditor) {
        topLeft = pageSetupData->GetMarginTopLeft();
        bottomRight = pageSetupData->GetMarginBottomRight();
    }
    editor->SetPageSettings(paper.x, paper.y, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y,
                            landscape, printData->GetColour());
}

void TQMView::OnPageSetup(wxCommandEvent&) {
    if (!functionEditor) return;
    int width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
    bool landscape = false, colour = false;
    functionEditor->GetPageSettings(width, height, left, top, right, bottom, landscape, colour);
    // The orientation goes into the print data before the dialog takes its copy, so that the
    // dialog shows the editor's orientation and Cancel keeps it.
    printData->SetOrientation(landscape ? wxLANDSCAPE : wxPORTRAIT);
    pageSetupData->SetPrintData(*printData);
    pageSetupData->SetMarginTopLeft(wxPoint(left, top));
    pageSetupData->SetMarginBottomRight(wxPoint(right, bottom));
    {
        wxPageSetupDialog dialog(wxGetApp().GetTopWindow(), pageSetupData);
        dialog.ShowModal();
        *pageSetupData = dialog.GetPageSetupDialogData();
        *printData = pageSetupData->GetPrintData();
    }
    ApplyPageSettings(functionEditor, false, nullptr);
}

namespace {

// Whether the window is an editor (of the page, of an equations window, of a dialog) or lies on
// the page: what the print commands print when it has the focus.
bool PrintsItself(wxWindow* window, const wxWindow* page) {
    if (dynamic_cast<TQMEdit*>(window)) return true;
    for (; window; window = window->GetParent())
        if (window->GetParent() == page) return true;
    return false;
}

}  // namespace

wxWindow* TQMView::ChoosePrintWindow() {
    wxWindow* focus = wxWindow::FindFocus();
    // The focus outside the page (a panel, its list, a tool bar) prints the page, as the focus
    // in its text does.
    if (!PrintsItself(focus, functionEditor)) focus = functionEditor;
    if (focus && focus == activeDiagram) {
        auto* diagram = dynamic_cast<TQMGraphControl*>(focus);
        const bool landscape = diagram && !diagram->SecondDiagramOn();
        printData->SetOrientation(landscape ? wxLANDSCAPE : wxPORTRAIT);
    }
    return focus;
}

wxPrintout* TQMView::CreatePrintout(wxWindow* window) {
    const wxString title = GetDocument() ? GetDocument()->GetUserReadableName() : wxString();
    auto* editor = dynamic_cast<TQMEdit*>(window);
    if (!editor) return new QMPrintOut(window, title);
    // A page view keeps its printouts while the user may remove the editor or close the document.
    const wxWeakRef<TQMView> view(this);
    const wxWeakRef<TQMEdit> printed(editor);
    return new ChosenPrinterOut(window, title, [view, printed](wxDC* dc) {
        if (view && printed) view->ApplyPageSettings(printed, false, dc);
    });
}

void TQMView::RestoreOrientation() {
    if (document) printData->SetOrientation(document->PageLandscape ? wxLANDSCAPE : wxPORTRAIT);
}

void TQMView::OnPrintPreview(wxCommandEvent&) {
    wxWindow* window = ChoosePrintWindow();
    wxPrintDialogData data(*printData);
    auto* preview = new wxPrintPreview(CreatePrintout(window), CreatePrintout(window), &data);
    RestoreOrientation();
    if (!preview->IsOk()) {
        delete preview;
        return;
    }
    if (previewFrame_) previewFrame_->Destroy();
    wxWindow* top = wxGetApp().GetTopWindow();
    auto* frame = new PageViewFrame(preview, window, top, _("Print preview"), top->GetPosition(), top->GetSize());
    if (auto* printing = dynamic_cast<QMPrintOut*>(preview->GetPrintoutForPrinting())) printing->SetMessageParent(frame);
    frame->InitializeWithModality(wxPreviewFrame_NonModal);
    GiveFirstShowSize(*frame);
    frame->Show();
    previewFrame_ = frame;
}

std::function<bool(wxWindow*, wxPrintout*, wxPrintDialogData&)> TQMView::PrintRun =
    [](wxWindow* parent, wxPrintout* printout, wxPrintDialogData& data) {
        wxPrinter printer(&data);
        if (!printer.Print(parent, printout, true)) return false;
        data = printer.GetPrintDialogData();
        return true;
    };

void TQMView::OnFilePrint(wxCommandEvent&) {
    wxWindow* window = ChoosePrintWindow();
    wxPrintDialogData data(*printData);
    std::unique_ptr<wxPrintout> printout(CreatePrintout(window));
    if (PrintRun(wxGetApp().GetTopWindow(), printout.get(), data)) *printData = data.GetPrintData();
    RestoreOrientation();
}
