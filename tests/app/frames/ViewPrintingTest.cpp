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

#include <memory>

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
