// The view's print commands: the page settings an editor gets with and without a printer, the
// page setup dialog, the choice of what is printed with the orientation a diagram asks for and
// the document's orientation afterwards, the preview frame, and the orientation kept in the
// document file.

#include "FramesFixture.h"
#include "diagram/gui/TQMGraphControl.h"
#include "editor/gui/QMPrintOut.h"

#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <utility>

namespace {

struct Settings {
    int width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
    bool landscape = false, colour = false;
};

Settings Read(const TQMEdit& editor) {
    Settings s;
    editor.GetPageSettings(s.width, s.height, s.left, s.top, s.right, s.bottom, s.landscape, s.colour);
    return s;
}

class ViewPrinting : public AppFrames {
protected:
    void SetUp() override {
        AppFrames::SetUp();
        *View()->printData = wxPrintData();
    }
    static wxPrintData& PrintData() { return *View()->printData; }
    static void Command(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        Main().ProcessWindowEvent(command);
        qmtest::Settle();
    }
};

TEST_F(ViewPrinting, PageSettingsTakeThePrintersPaperOrThePaperOfThePrintData) {
    const struct {
        wxPaperSize paper;
        bool landscapeDocument;
        wxSize device;  // pixels at the screen's 96 per inch; none: no printer
        int width, height;
    } cases[] = {
        {wxPAPER_NONE, false, {}, 210, 297},     // nothing named: A4
        {wxPAPER_A4, true, {}, 297, 210},
        {wxPAPER_LETTER, false, {}, 215, 279},
        {wxPAPER_A4, false, {794, 1123}, 210, 297},  // the printer's page
        {wxPAPER_A4, false, {378, 567}, 100, 150},
    };
    for (const auto& c : cases) {
        PrintData().SetPaperId(c.paper);
        Document().PageLandscape = c.landscapeDocument;
        std::unique_ptr<wxBitmap> page;
        std::unique_ptr<wxMemoryDC> dc;
        if (c.device.x > 0) {
            page = std::make_unique<wxBitmap>(c.device, 24);
            dc = std::make_unique<wxMemoryDC>(*page);
            ASSERT_EQ(96, dc->GetPPI().x);
        }
        View()->ApplyPageSettings(&Editor(), true, dc.get());
        const Settings s = Read(Editor());
        EXPECT_EQ(c.width, s.width) << c.paper << " " << c.device.x;
        EXPECT_EQ(c.height, s.height) << c.paper << " " << c.device.x;
        EXPECT_EQ(c.landscapeDocument, s.landscape);
        EXPECT_EQ(15, s.left);
        EXPECT_EQ(15, s.bottom);
    }
}

TEST_F(ViewPrinting, OnlyTheFunctionEditorFollowsThePageSetupAndTellsTheDocument) {
    View()->pageSetupData->SetMarginTopLeft(wxPoint(20, 25));
    View()->pageSetupData->SetMarginBottomRight(wxPoint(30, 35));
    PrintData().SetOrientation(wxLANDSCAPE);
    View()->ApplyPageSettings(&Editor(), false, nullptr);
    Settings s = Read(Editor());
    EXPECT_TRUE(s.landscape);
    EXPECT_EQ(297, s.width);
    EXPECT_EQ(25, s.top);
    EXPECT_EQ(35, s.bottom);
    EXPECT_EQ(1, Document().PageLandscape);

    // Any other editor: 15 mm and landscape, whatever the page setup says; the document's
    // orientation stays.
    PrintData().SetOrientation(wxPORTRAIT);
    auto* other = new TQMEdit(&ChildFrame(), wxID_ANY, wxPoint(10, 10), wxSize(200, 100), 0, "other", nullptr,
                              EditMode::EquationsPane);
    View()->ApplyPageSettings(other, false, nullptr);
    s = Read(*other);
    EXPECT_TRUE(s.landscape);
    EXPECT_EQ(15, s.top);
    EXPECT_EQ(297, s.width);
    EXPECT_EQ(1, Document().PageLandscape);
    other->Destroy();
}

TEST_F(ViewPrinting, ALandscapeDocumentStaysLandscapeWhenSavedAndReopened) {
    PrintData().SetOrientation(wxLANDSCAPE);
    View()->ApplyPageSettings(&Editor(), false, nullptr);
    const TempFolder folder;
    const wxString path = folder / "landscape.mcx";
    ASSERT_TRUE(Document().OnSaveDocument(path));
    CloseAll();
    ASSERT_TRUE(Manager().CreateDocument(path, wxDOC_SILENT));
    qmtest::Settle();
    ASSERT_NE(nullptr, View());
    EXPECT_EQ(1, Document().PageLandscape);
    EXPECT_TRUE(Read(Editor()).landscape);
    EXPECT_EQ(297, Read(Editor()).width);
    EXPECT_EQ(wxLANDSCAPE, PrintData().GetOrientation());
    EXPECT_FALSE(Document().IsModified());
}

TEST_F(ViewPrinting, ADiagramWithOnePlotPrintsInLandscapeAndTheTextAgainInTheDocumentsOrientation) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    diagram->DiagData.Plot[1].Conversion = 8;
    // Wide enough for the preview's control bar.
    const wxRect mainRect = Main().GetRect();
    Main().SetSize(wxSize(900, 700));
    qmtest::Settle();
    FocusOn(*diagram);
    EXPECT_EQ(diagram, View()->ChoosePrintWindow());
    EXPECT_EQ(wxLANDSCAPE, PrintData().GetOrientation());

    Command(wxID_PREVIEW);
    wxWeakRef<wxFrame> preview = View()->PreviewFrame();
    ASSERT_TRUE(preview);
    EXPECT_EQ(wxPORTRAIT, PrintData().GetOrientation());
    EXPECT_EQ(Main().GetRect(), preview.get()->GetRect());
    EXPECT_EQ("Print preview", preview.get()->GetTitle());
    EXPECT_TRUE(Main().IsEnabled());  // not modal
    qmtest::SaveScreenshot(*preview.get(), "diagram");

    FocusOn(Editor());
    EXPECT_EQ(&Editor(), View()->ChoosePrintWindow());
    EXPECT_EQ(wxPORTRAIT, PrintData().GetOrientation());
    Command(wxID_PREVIEW);  // replaces the first preview
    wxWeakRef<wxFrame> second = View()->PreviewFrame();
    ASSERT_TRUE(second);
    EXPECT_TRUE(qmtest::PumpUntil([&] { return !preview.get(); }));
    qmtest::SaveScreenshot(*second, "text");
    CloseAll();  // the preview goes with the document
    EXPECT_TRUE(qmtest::PumpUntil([&] { return !second.get(); }));
    Main().SetSize(mainRect);
}

TEST_F(ViewPrinting, TheEditorsPrintoutCountsItsPagesAndTakesThePaperOfThePrinter) {
    Editor().SetSelection(0, 0, false);
    Editor().InsertText(L"First page\r\n", false, false, false);
    Editor().InsertPageBreak();
    Editor().InsertText(L"Second page\r\n", false, false, false);
    std::unique_ptr<wxPrintout> printout(View()->CreatePrintout(&Editor()));
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout->SetPPIScreen(96, 96);
    printout->GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(2, maxPage);
    EXPECT_EQ(2, to);

    // Printing (not the preview) first gives the editor the paper of the chosen printer.
    wxBitmap sheet(wxSize(378, 567), 24);
    wxMemoryDC printer(sheet);
    printout->SetDC(&printer);
    printout->OnPreparePrinting();
    EXPECT_EQ(100, Read(Editor()).width);
    EXPECT_EQ(150, Read(Editor()).height);
    printout->SetDC(nullptr);
}

// Cancelling the page setup keeps the function editor's own margins and orientation, with the
// paper of the print data.
TEST_F(ViewPrinting, CancelledPageSetupReappliesTheEditorsOwnSettings) {
    Editor().SetPageSettings(0, 0, 11, 12, 13, 14, true, false);
    int shown = 0;
    class Cancel : public wxModalDialogHook {
    public:
        explicit Cancel(int& shown) : shown_(shown) { Register(); }
        ~Cancel() override { Unregister(); }
        int Enter(wxDialog*) override {
            ++shown_;
            return wxID_CANCEL;
        }
        void Exit(wxDialog*) override {}
        int& shown_;
    } cancel(shown);
    Command(wxID_PRINT_SETUP);
    EXPECT_EQ(1, shown);
    const Settings s = Read(Editor());
    EXPECT_EQ(297, s.width);
    EXPECT_EQ(210, s.height);
    EXPECT_EQ(11, s.left);
    EXPECT_EQ(14, s.bottom);
    EXPECT_TRUE(s.landscape);
    EXPECT_EQ(1, Document().PageLandscape);
}

}  // namespace

namespace {

// The first page of a printout as the preview renders it: a page-shaped bitmap at 72 pixels per
// inch, the date of the header fixed.
wxImage RenderFirstPage(wxPrintout& printout) {
    const wxSize page(595, 842);
    wxBitmap bitmap(page, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        if (auto* own = dynamic_cast<QMPrintOut*>(&printout))
            own->SetClock([] { return wxDateTime(1, wxDateTime::Jan, 2026); });
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(72, 72);
        printout.SetPageSizePixels(page.x, page.y);
        printout.SetPageSizeMM(210, 297);
        printout.SetDC(&dc);
        printout.OnPreparePrinting();
        printout.OnBeginPrinting();
        printout.OnPrintPage(1);
        printout.OnEndPrinting();
        printout.SetDC(nullptr);
    }
    return bitmap.ConvertToImage();
}

int DifferingPixels(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return a.GetWidth() * a.GetHeight();
    const long bytes = 3L * a.GetWidth() * a.GetHeight();
    int differing = 0;
    for (long i = 0; i < bytes; i += 3)
        differing += a.GetData()[i] != b.GetData()[i] || a.GetData()[i + 1] != b.GetData()[i + 1] ||
                     a.GetData()[i + 2] != b.GetData()[i + 2];
    return differing;
}

// Dark pixels in the left and right halves of the page's foot, where the readouts stand.
std::pair<int, int> FootInk(const wxImage& page) {
    std::pair<int, int> ink;
    for (int y = page.GetHeight() * 82 / 100; y < page.GetHeight(); ++y)
        for (int x = 0; x < page.GetWidth(); ++x)
            if (page.GetRed(x, y) < 128) ++(x < page.GetWidth() / 2 ? ink.first : ink.second);
    return ink;
}

}  // namespace

// The page of a diagram shows the readouts the user saw when asking for it, although the
// preview's frame takes the focus, and a diagram hides its trace markers when it loses it.
TEST_F(ViewPrinting, EveryPageViewOfADiagramShowsTheSameReadoutsAsItsPrintout) {
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    const wxRect mainRect = Main().GetRect();
    Main().SetSize(wxSize(900, 700));
    qmtest::Settle();
    // The check items of the diagram menu, as the menu sends them.
    const auto checkItem = [](const char* name) {
        wxCommandEvent command(wxEVT_MENU, XRCID(name));
        command.SetInt(1);
        Main().ProcessWindowEvent(command);
        qmtest::Settle();
    };
    // The second diagram shows the graphs as the first does.
    diagram->DiagData.Plot[1].Conversion = 0;
    diagram->InvalidateLayout();
    ASSERT_TRUE(diagram->SecondDiagramOn());
    FocusOn(Editor());
    wxUIActionSimulator().Text("[f] = SIN(X)");
    ui.Key('G', wxMOD_CONTROL);
    qmtest::Settle();
    ASSERT_TRUE(diagram->DiagData.Graphs.HasGraphs());

    // In each diagram: a reference mark and the trace cursor a little right of it.
    const auto clickAt = [&](const QMDiagObj& d, double fraction) {
        ui.Click(*diagram, wxPoint(d.Left + static_cast<int>((d.Right - d.Left) * fraction), (d.Top + d.Bottom) / 2));
        qmtest::Settle();
    };
    FocusOn(*diagram);
    for (QMDiagObj* d : {&diagram->Diagram1, &diagram->Diagram2}) {
        clickAt(*d, 0.3);
        checkItem("CMD_MARK");
        clickAt(*d, 0.6);
        EXPECT_TRUE(d->TraceMarker.IsVisible());
        EXPECT_TRUE(d->RefMarker.IsVisible());
    }
    ASSERT_EQ(diagram, wxWindow::FindFocus());
    std::unique_ptr<wxPrintout> seen(View()->CreatePrintout(diagram));
    const wxImage expected = RenderFirstPage(*seen);
    qmtest::SaveImage(expected, "seen");
    const auto ink = FootInk(expected);
    EXPECT_GT(ink.first, 50) << "diagram 1's readouts";
    EXPECT_GT(ink.second, 50) << "diagram 2's readouts";

    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        FocusOn(*diagram);
        // The user puts the trace cursors back where they stood before the last page view.
        for (QMDiagObj* d : {&diagram->Diagram1, &diagram->Diagram2}) clickAt(*d, 0.6);
        Command(wxID_PREVIEW);
        wxWeakRef<wxFrame> frame = View()->PreviewFrame();
        ASSERT_TRUE(frame);
        wxPrintPreviewBase* shown = nullptr;
        for (wxWindow* child : frame->GetChildren())
            if (auto* bar = dynamic_cast<wxPreviewControlBar*>(child)) shown = bar->GetPrintPreview();
        ASSERT_NE(nullptr, shown);
        // The preview's frame has the keyboard. Under a window manager the diagram hears of it
        // when the main frame is deactivated, at a moment of the toolkit's choosing; here no
        // window manager deactivates it, so the diagram is told as it would be (once only: a
        // diagram no longer selected ignores it), before the pages are drawn.
        FocusOn(*shown->GetCanvas());
        wxFocusEvent lost(wxEVT_KILL_FOCUS, diagram->GetId());
        lost.SetWindow(shown->GetCanvas());
        lost.SetEventObject(diagram);
        diagram->GetEventHandler()->ProcessEvent(lost);
        EXPECT_FALSE(diagram->Diagram1.TraceMarker.IsVisible()) << "the diagram lost the focus";
        const wxImage preview = RenderFirstPage(*shown->GetPrintout());
        const wxImage printed = RenderFirstPage(*shown->GetPrintoutForPrinting());
        if (round == 1) {
            qmtest::SaveImage(preview, "preview");
            qmtest::SaveScreenshot(*frame.get(), "frame");
        }
        EXPECT_EQ(0, DifferingPixels(expected, preview)) << "the preview shows what the user saw";
        EXPECT_EQ(0, DifferingPixels(preview, printed)) << "the printout shows what the preview shows";
        frame->Close();
        EXPECT_TRUE(qmtest::PumpUntil([&] { return !frame.get(); }));
        qmtest::Settle();
    }
    Main().SetSize(mainRect);
}
