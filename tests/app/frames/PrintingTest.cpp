/*
 * Draws a two-page document and its diagram into bitmaps and into a PostScript file, and judges
 * the output by dark pixels and by page marks in the file. The fixture puts the same text with a
 * page break into the editor before each test. One test draws straight through the view, one
 * drives a printout by hand in the order a printer would, and one leaves that order to the
 * toolkit's PostScript printer. The bitmaps are cleared to white first, so that every dark pixel
 * comes from the drawing.
 */
#include "FramesFixture.h"
#include "diagram/gui/TQMGraphControl.h"
#include "editor/gui/QMPrintOut.h"

#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/generic/printps.h>
#include <wx/log.h>

namespace {

// The text: a few lines, a page break, a few more; the document's diagram stays where a new
// document has it.
class Printing : public AppFrames {
protected:
    void SetUp() override {
        AppFrames::SetUp();
        Editor().SetSelection(0, 0, false);
        Editor().InsertText(L"First page\r\nf(x)=x^2\r\n", false, false, false);
        Editor().InsertPageBreak();
        Editor().InsertText(L"Second page\r\ng(x)=1\\x", false, false, false);
        qmtest::Settle();
        ASSERT_NE(nullptr, View()->ActiveGraphControl());
    }

    // All three channels must be below 128, so black text counts while a pure red (255, 0, 0) does
    // not.
    static bool Dark(const wxImage& image, int x, int y) {
        return image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
    }
    static int DarkPixels(const wxImage& image, const wxRect& r) {
        int n = 0;
        for (int y = r.y; y < r.GetBottom(); ++y)
            for (int x = r.x; x < r.GetRight(); ++x) n += Dark(image, x, y);
        return n;
    }
};

TEST_F(Printing, TheViewsOwnDrawingIsTheEditorsFirstPage) {
    const PageGeometry page = Editor().PagePixels();
    wxBitmap bitmap(page.width, page.height, 24);
    {
        // The device context has to let go of the bitmap before the bitmap is converted, hence the
        // block.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        View()->OnDraw(&dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    qmtest::SaveImage(image, "page1");
    EXPECT_FALSE(Editor().IsPrintLayout());
    // The first line's text at the margins, the second page's lines not.
    const int row = 2 * Editor().HalfUnit();
    EXPECT_GT(DarkPixels(image, wxRect(page.left, page.top, 200, row)), 20);
    // The top margin and the left margin have to stay blank, which shows that the text starts at
    // the margins and not at the sheet's corner.
    EXPECT_EQ(0, DarkPixels(image, wxRect(0, 0, page.width, page.top)));
    EXPECT_EQ(0, DarkPixels(image, wxRect(0, page.top, page.left, page.height - page.top)));
    // The diagram is drawn where it lies on the page.
    TQMGraphControl& diagram = *View()->ActiveGraphControl();
    wxRect onPage;
    ASSERT_TRUE(Editor().ChildRectOnPage(diagram, 1, 3, Editor().HorizontalOffset(),
                                         Editor().HalfUnit(), onPage));
    // Only the part inside the printable area counts.
    EXPECT_GT(DarkPixels(image, onPage.Intersect(wxRect(page.left, page.top, page.printableWidth,
                                                        page.printableHeight))),
              50);
}

TEST_F(Printing, ADiagramPrintsItselfOnOnePageWithTheHeader) {
    QMPrintOut out(View()->ActiveGraphControl(), "Diagram");
    const wxSize sheet(595, 842);
    // No printer sets these values here, so the test does. They fit together as A4 at 72 dots per
    // inch: 210 mm / 25.4 * 72 is about 595 and 297 mm / 25.4 * 72 about 842.
    out.SetPPIScreen(96, 96);
    out.SetPPIPrinter(72, 72);
    out.SetPageSizePixels(sheet.x, sheet.y);
    out.SetPageSizeMM(210, 297);
    int minPage, maxPage, from, to;
    out.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(1, maxPage);
    EXPECT_TRUE(out.HasPage(1));
    EXPECT_FALSE(out.HasPage(2));
    wxBitmap bitmap(sheet, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        out.SetDC(&dc);
        out.OnBeginPrinting();
        EXPECT_TRUE(out.OnPrintPage(1));
        out.OnEndPrinting();
        // The printout outlives the device context, so it must not keep a pointer to it.
        out.SetDC(nullptr);
    }
    const wxImage image = bitmap.ConvertToImage();
    qmtest::SaveImage(image, "diagram");
    // The diagram fills the page inside a tenth of its size; the header stands above it.
    EXPECT_GT(DarkPixels(image, wxRect(60, 84, 476, 600)), 500);
    EXPECT_GT(DarkPixels(image, wxRect(0, 0, sheet.x, 40)), 20);
}

TEST_F(Printing, ADocumentPrintsToAPostScriptFileWithoutDialog) {
    TempFolder folder;
    const wxString path = wxFileName(folder.Path(), "pages.ps").GetFullPath();
    wxPrintData data;
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetFilename(path);
    data.SetPaperId(wxPAPER_A4);
    wxPrintDialogData dialogData(data);
    dialogData.SetFromPage(1);
    // Far beyond the last page; the two page marks counted below show that printing still ends
    // with the document.
    dialogData.SetToPage(9999);
    wxPostScriptPrinter printer(&dialogData);
    QMPrintOut out(&Editor(), "Two pages");
    {
        // Without font metric files the PostScript DC estimates text widths and says so.
        wxLogNull quiet;
        ASSERT_TRUE(printer.Print(&Main(), &out, false));
    }
    qmtest::Settle();
    EXPECT_FALSE(Editor().IsPrintLayout());
    wxString text;
    // In this encoding each byte is a character, so reading cannot fail on bytes that are not
    // valid UTF-8.
    ASSERT_TRUE(wxFFile(path).ReadAll(&text, wxConvISO8859_1));
    // One page comment and one header per page.
    wxString copy = text;
    // Replace() returns how many places it changed and serves as a counter, on a copy because the
    // text is searched again. The colon and the space keep "%%Pages:" from being counted.
    EXPECT_EQ(2, static_cast<int>(copy.Replace("%%Page: ", "")));
    EXPECT_EQ(2, static_cast<int>(copy.Replace("(Two pages)", "")));
    EXPECT_NE(wxNOT_FOUND, text.Find("(Page 2)"));
}

} // namespace
