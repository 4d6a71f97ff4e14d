#include "editor/gui/QMPrintOut.h"
#include "tests/editor/gui/EditorFixture.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// An A4 sheet of a 72 dpi printer: 595 x 842 pixels; the screen has 96 dpi, so the printout
// scales screen pixels by 0.75.
const wxSize Sheet(595, 842);
constexpr double Scale = 0.75;

bool Dark(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
}

bool Blue(const wxImage& image, int x, int y)
{
    return image.GetBlue(x, y) > 200 && image.GetRed(x, y) < 60 && image.GetGreen(x, y) < 60;
}

wxColour At(const wxImage& image, const wxPoint& p)
{
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
}

std::string Text(const wxColour& colour)
{
    return colour.GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

bool Any(const wxImage& image, const wxRect& r, const std::function<bool(int, int)>& test)
{
    for (int y = std::max(r.y, 0); y < std::min(r.GetBottom() + 1, image.GetHeight()); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.GetRight() + 1, image.GetWidth()); ++x)
            if (test(x, y)) return true;
    return false;
}

// A page window whose content is one blue rectangle, with an aspect ratio.
class Picture : public FlatControl {
public:
    Picture(wxWindow* parent, const wxRect& r, double ratio)
        : FlatControl(parent, r, wxColour(0, 0, 255)), ratio_(ratio)
    {
    }
    double GetAspectRatio() override { return ratio_; }

private:
    double ratio_;
};

class PrintOutTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        editor->SetPageSettings(210, 297, 15, 15, 15, 15, false, false);
        page = editor->PagePixels();
    }

    // The printout's calls as the toolkit's preview makes them, on a 72 dpi A4 sheet.
    void Prepare(QMPrintOut& out)
    {
        out.SetPPIScreen(96, 96);
        out.SetPPIPrinter(72, 72);
        out.SetPageSizePixels(Sheet.x, Sheet.y);
        out.SetPageSizeMM(210, 297);
        out.SetPaperRectPixels(wxRect(Sheet));
        out.SetClock([] { return wxDateTime(5, wxDateTime::Mar, 2007, 14, 30); });
    }

    wxImage PrintPage(QMPrintOut& out, int n)
    {
        wxBitmap bitmap(Sheet, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            out.SetDC(&dc);
            EXPECT_TRUE(out.OnPrintPage(n));
            out.SetDC(nullptr);
        }
        return bitmap.ConvertToImage();
    }

    // The printer pixels of a rectangle in screen pixels.
    static wxRect OnSheet(const wxRect& r)
    {
        return wxRect(int(r.x * Scale), int(r.y * Scale), int(r.width * Scale),
                      int(r.height * Scale));
    }

    PageGeometry page;
};

// Ten short lines with a wide fifth one, a page break, then more lines than one page holds:
// two page columns of three pages, of which the second column has content on its first only.
class PagedText : public PrintOutTest {
protected:
    void SetUp() override
    {
        PrintOutTest::SetUp();
        std::vector<std::wstring> text;
        for (int n = 1; n <= 10; ++n) text.push_back(L"Line " + std::to_wstring(n));
        std::wstring wide;
        for (int k = 0; k < 22; ++k) wide += L"Wide-" + std::to_wstring(k) + L" ";
        text[4] = wide;
        text.push_back(L"\fP");
        unit = editor->HalfUnit();
        perPage = page.printableHeight / (2 * unit);
        for (int n = 12; n <= 11 + perPage + 5; ++n) text.push_back(L"Line " + std::to_wstring(n));
        SetText(text);
        ASSERT_GT(Line(5).width, page.printableWidth);
        ASSERT_LT(Line(5).width + 20, 2 * page.printableWidth);
    }
    int unit = 0;
    int perPage = 0;
};

TEST_F(PagedText, PrintsThePagesWithContentWithTheirHeaders)
{
    std::vector<int> widths;
    for (int n = 1; n <= editor->LineCount(); ++n) widths.push_back(Line(n).width);
    QMPrintOut out(editor, "Printed title");
    Prepare(out);
    int minPage = 0, maxPage = 0, from = -1, to = -1;
    out.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(6, out.PageCount());
    EXPECT_EQ(1, minPage);
    EXPECT_EQ(4, maxPage);
    EXPECT_EQ(0, from);
    EXPECT_EQ(4, to);
    EXPECT_FALSE(editor->IsPrintLayout());
    EXPECT_TRUE(out.HasPage(4));
    EXPECT_FALSE(out.HasPage(5));
    EXPECT_EQ(4, out.PhysicalPage(4));  // the second column's first page

    wxBitmap first(Sheet, 24);
    wxMemoryDC firstDc(first);
    out.SetDC(&firstDc);
    out.OnBeginPrinting();
    EXPECT_TRUE(editor->IsPrintLayout());
    std::vector<wxImage> pages;
    for (int n = 1; n <= maxPage; ++n) {
        pages.push_back(PrintPage(out, n));
        qmtest::SaveImage(pages.back(), "page" + std::to_string(n));
    }
    out.SetDC(&firstDc);
    out.OnEndPrinting();
    out.SetDC(nullptr);
    EXPECT_FALSE(editor->IsPrintLayout());
    EXPECT_EQ(unit, editor->HalfUnit());
    for (int n = 1; n <= editor->LineCount(); ++n)
        EXPECT_EQ(widths[n - 1], Line(n).width) << "line " << n << " keeps its screen layout";

    // The header: "Page n" at the left, the title centred, the date at the right, each a
    // fortieth of the page width from the edges.
    const int pageWidth = static_cast<int>(210 * 96 * 0.03937007874);
    const int m = pageWidth / 40;
    wxBitmap expected(Sheet, 24);
    {
        wxMemoryDC dc(expected);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetUserScale(Scale, Scale);
        dc.SetFont(wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).FaceName("Arial")));
        dc.DrawText("Page 3", m, m);
        dc.DrawText("Printed title", pageWidth / 2 - dc.GetTextExtent("Printed title").x / 2, m);
        dc.DrawText("05.03.2007", pageWidth - m - dc.GetTextExtent("05.03.2007").x, m);
    }
    const wxImage header = expected.ConvertToImage();
    const int band = int(page.top * Scale);
    int differing = 0;
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < Sheet.x; ++x)
            differing += Dark(header, x, y) != Dark(pages[2], x, y);
    EXPECT_EQ(0, differing) << "the header of page 3";
    EXPECT_TRUE(Any(pages[2], wxRect(0, 0, Sheet.x, band), [&](int x, int y) { return Dark(header, x, y); }));

    // Each line in its page's slice, cut at the printable area.
    const auto row = [&](int line, int firstLine) {
        return wxRect(0, page.top + editor->GetLineTop(line, unit) - editor->GetLineTop(firstLine, unit),
                      page.width, 2 * unit);
    };
    const wxRect printable(page.left, page.top, page.printableWidth, page.printableHeight);
    const auto dark = [](const wxImage& image) {
        return [&image](int x, int y) { return Dark(image, x, y); };
    };
    const wxRect wideRow = OnSheet(row(5, 1));
    const int right = int(printable.GetRight() * Scale) + 2;
    EXPECT_TRUE(Any(pages[0], wxRect(right - 60, wideRow.y, 58, wideRow.height), dark(pages[0])));
    EXPECT_FALSE(Any(pages[0], wxRect(right, wideRow.y, Sheet.x - right, wideRow.height), dark(pages[0])));
    // The second column's page shows the wide line's rest from its left margin, no short line.
    const int left = int(page.left * Scale) - 2;
    EXPECT_TRUE(Any(pages[3], wxRect(left, wideRow.y, 60, wideRow.height), dark(pages[3])));
    EXPECT_FALSE(Any(pages[3], wxRect(0, wideRow.y, left, wideRow.height), dark(pages[3])));
    EXPECT_FALSE(Any(pages[3], OnSheet(row(1, 1)), dark(pages[3])));
    // The page after the break starts with line 12 at the top margin.
    EXPECT_TRUE(Any(pages[1], OnSheet(row(12, 12)), dark(pages[1])));
    EXPECT_FALSE(Any(pages[0], OnSheet(wxRect(0, row(12, 1).y, page.width, page.printableHeight)),
                     dark(pages[0])));
}

TEST_F(PagedText, AKeptPageStartDrawsThePageAsAFullWalkDoes)
{
    wxBitmap bitmap(Sheet, 24);
    const auto draw = [&](int pageNumber) {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        editor->DrawPage(dc, pageNumber);
        return bitmap.ConvertToImage();
    };
    wxMemoryDC measure(bitmap);
    const int printUnit = editor->LayoutForPrinting(measure);
    long long counter = 1;
    while (editor->NextPageStart(printUnit, counter) > 0) {
    }
    measure.SelectObject(wxNullBitmap);
    for (int n : {6, 4, 2}) {
        const wxImage kept = draw(n);
        editor->ForgetPageStarts();
        const wxImage walked = draw(n);
        EXPECT_TRUE(std::equal(kept.GetData(), kept.GetData() + kept.GetWidth() * kept.GetHeight() * 3,
                               walked.GetData()))
            << "page " << n;
    }
    editor->RestoreScreenLayout();
}

TEST_F(PrintOutTest, AWindowAloneOnAPageMakesItAPageAlsoWhenWindowsAreHidden)
{
    const int unit = editor->HalfUnit();
    const int perPage = page.printableHeight / (2 * unit);
    std::vector<std::wstring> text(perPage + 20);
    text[0] = L"Top";
    SetText(text);
    QMPrintOut out(editor, "t");
    Prepare(out);
    int minPage, maxPage, from, to;
    out.GetPageInfo(&minPage, &maxPage, &from, &to);
    ASSERT_EQ(1, maxPage) << "empty lines are no content";

    const int line = perPage + 5;
    new FlatControl(editor, wxRect(100, editor->GetLineTop(line, unit), 80, 40), wxColour(0, 0, 255));
    qmtest::Settle();
    const wxRect onSheet = OnSheet(wxRect(page.left + 90, page.top + editor->GetLineTop(line, unit) -
                                                              editor->GetLineTop(perPage + 1, unit),
                                          80, 40));
    for (bool hidden : {false, true}) {
        editor->SetOption(hidden, HideDiags, false);
        out.GetPageInfo(&minPage, &maxPage, &from, &to);
        EXPECT_EQ(2, maxPage) << "hidden " << hidden;
        const wxImage second = PrintPage(out, 2);
        qmtest::SaveImage(second, hidden ? "hidden" : "shown");
        const wxPoint centre(onSheet.x + onSheet.width / 2, onSheet.y + onSheet.height / 2);
        EXPECT_EQ(!hidden, Blue(second, centre.x, centre.y)) << "hidden " << hidden;
        EXPECT_FALSE(Blue(second, onSheet.x - 4, centre.y));
    }
    editor->RestoreScreenLayout();
}

// Windows that overlap print one over the other as the screen draws them. A page being built
// (a document being loaded) lets its windows onto the screen as they come into view: a window
// made first but below the view comes on top of one made later in view once it is scrolled to.
// Raising a window (as selecting one does) changes the order neither on the screen nor on paper.
TEST_F(PrintOutTest, OverlappingWindowsPrintAsTheScreenDrawsThem)
{
    SetText(std::vector<std::wstring>(60));
    const wxColour red(255, 0, 0), blue(0, 0, 255);
    const int view = editor->GetClientSize().y;
    editor->HoldBackChildren(true);
    const wxRect below(120, view + 20, 200, 100), inView(60, view - 60, 200, 150);
    auto* early = new FlatControl(editor, below, red);
    auto* late = new FlatControl(editor, inView, blue);
    editor->HoldBackChildren(false);
    editor->LetInChildrenInView();
    qmtest::Settle();
    editor->ScrollBy(0, (view / 2) / (2 * editor->HalfUnit()));
    qmtest::Settle();
    const int scrolled = below.y - early->GetPosition().y;
    ASSERT_GT(scrolled, 100) << "the page did not scroll";

    // Where both windows lie, in the page's pixels at zoom 1.
    const wxPoint probe(below.x + 20, below.y + 20);
    const wxPoint shift(editor->HorizontalOffset() - TQMEdit::LeftMargin + page.left, page.top);
    const wxPoint onSheet(int((probe.x + shift.x) * Scale), int((probe.y + shift.y) * Scale));
    QMPrintOut out(editor, "t");
    Prepare(out);
    const struct {
        const char* step;
        std::function<void()> act;
    } steps[] = {
        {"scrolled to", [] {}},
        {"the lower one raised", [&] { late->Raise(); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        editor->Refresh();
        qmtest::Settle();
        const wxImage screen = qmtest::CaptureClient(*editor);
        qmtest::SaveImage(screen, std::string(s.step) + "-screen");
        EXPECT_EQ(Text(red), Text(At(screen, probe - wxPoint(0, scrolled)))) << "on the screen";
        int minPage, maxPage, from, to;
        out.GetPageInfo(&minPage, &maxPage, &from, &to);
        const wxImage sheet = PrintPage(out, 1);
        qmtest::SaveImage(sheet, s.step);
        EXPECT_EQ(Text(red), Text(At(sheet, onSheet))) << "on paper";
        EXPECT_EQ(Text(blue), Text(At(sheet, wxPoint(int((inView.x + 20 + shift.x) * Scale),
                                                     int((inView.y + 20 + shift.y) * Scale)))))
            << "the other window on paper";
    }
    editor->RestoreScreenLayout();
}

TEST_F(PrintOutTest, APictureIsFittedIntoThePageByItsAspectRatio)
{
    struct Case {
        double ratio;
        double width, height;  // screen pixels
    };
    const double pageWidth = int(210 * 96 * 0.03937007874), pageHeight = int(297 * 96 * 0.03937007874);
    const Case cases[] = {
        {1.414, 0.8 * pageWidth, 0.8 * pageWidth / 1.414},  // wider than the page: full width
        {0.5, 0.4 * pageHeight, 0.8 * pageHeight},          // narrower: full height
        {0.0, 0.8 * pageWidth, 0.8 * pageWidth * 60 / 120}, // free: the window's own shape
    };
    for (const Case& c : cases) {
        auto* picture = new Picture(&Page(), wxRect(0, 0, 120, 60), c.ratio);
        QMPrintOut out(picture, "picture");
        Prepare(out);
        int minPage, maxPage, from, to;
        out.GetPageInfo(&minPage, &maxPage, &from, &to);
        EXPECT_EQ(1, maxPage);
        const wxImage sheet = PrintPage(out, 1);
        qmtest::SaveImage(sheet, "ratio" + std::to_string(c.ratio));
        const int x0 = int(pageWidth * Scale * 0.1), y0 = int(pageHeight * Scale * 0.1);
        const int x1 = x0 + int(c.width * Scale), y1 = y0 + int(c.height * Scale);
        EXPECT_TRUE(Blue(sheet, x0 + 2, y0 + 2)) << c.ratio;
        EXPECT_TRUE(Blue(sheet, x1 - 3, y1 - 3)) << c.ratio;
        EXPECT_FALSE(Blue(sheet, x1 + 3, y0 + 5)) << c.ratio;
        EXPECT_FALSE(Blue(sheet, x0 + 5, y1 + 3)) << c.ratio;
        // A device without a paper size prints on A4.
        out.SetPageSizeMM(0, 0);
        const wxImage unknown = PrintPage(out, 1);
        EXPECT_TRUE(std::equal(sheet.GetData(), sheet.GetData() + Sheet.x * Sheet.y * 3,
                               unknown.GetData()))
            << c.ratio;
        picture->Destroy();
    }
}

TEST_F(EditorTest, LayingOutForPrintingByTheOwnDeviceEqualsAClientDC)
{
    SetText({L" Text \f1bold\f0 and [label] \"comment\"", L"f(x)=(x+1)\\(x-1)",
             L"g(x)=x^2+(a\\b)", L"[v_max]=3*[a] \"comment\"", L"h(x)=(((a)))+(b", L"\fP",
             L"p=1\\2"});
    const auto snapshot = [&] {
        std::vector<int> values;
        for (int n = 1; n <= editor->LineCount(); ++n) {
            BruchType& line = Line(n);
            values.insert(values.end(), {n, static_cast<int>(line.width), line.extentAbove[1],
                                         line.extentBelow[1]});
            for (unsigned i = 0; i < line.xPositions.Size(); ++i)
                values.push_back(line.xPositions[i]);
        }
        values.push_back(editor->ExtentWidth());
        return values;
    };
    std::vector<int> byClientDc;
    int unitByClientDc = 0;
    {
        wxClientDC dc(editor);
        unitByClientDc = editor->LayoutForPrinting(dc);
        byClientDc = snapshot();
        editor->RestoreScreenLayout();
    }
    editor->SetZoom(1.5f);  // the screen's own fonts differ from the printed ones
    const int unit = editor->LayoutForPrinting();
    EXPECT_TRUE(editor->IsPrintLayout());
    EXPECT_EQ(unitByClientDc, unit);
    EXPECT_EQ(byClientDc, snapshot());
    editor->RestoreScreenLayout();
    editor->SetZoom(1.0f);
}

TEST_F(EditorTest, PageSettingsAreKeptAndOnlyAChangeMarksTheEditor)
{
    int w, h, l, t, r, b;
    bool landscape = true, colour = true;
    EXPECT_FALSE(editor->GetPageSettings(w, h, l, t, r, b, landscape, colour));
    EXPECT_EQ((std::vector<int>{0, 0, 15, 15, 15, 15}), (std::vector<int>{w, h, l, t, r, b}));
    EXPECT_FALSE(landscape);

    editor->SetPageSettings(0, 0, 15, 15, 15, 15, false, false);
    EXPECT_FALSE(editor->IsModified());
    EXPECT_EQ(0, modifiedNotes);
    editor->SetPageSettings(200, 280, 10, 11, 12, 13, true, true);
    EXPECT_TRUE(editor->IsModified());
    EXPECT_EQ(1, modifiedNotes);
    EXPECT_TRUE(editor->GetPageSettings(w, h, l, t, r, b, landscape, colour));
    EXPECT_EQ((std::vector<int>{200, 280, 10, 11, 12, 13}), (std::vector<int>{w, h, l, t, r, b}));
    EXPECT_TRUE(landscape && colour);
    // The same again: an editor already modified still tells its parent.
    editor->SetPageSettings(200, 280, 10, 11, 12, 13, true, true);
    EXPECT_EQ(2, modifiedNotes);
    editor->SetModified(false);
    editor->SetPageSettings(200, 280, 10, 11, 12, 13, true, true);
    EXPECT_FALSE(editor->IsModified());
    EXPECT_EQ(2, modifiedNotes);
}

} // namespace

// A device that measures the fonts differently (here one whose scale hints the glyphs at
// another size) finds the page columns that the window's own measures find: a line just
// wider than the page, by the window's measure, ends on a second page column on every device.
TEST_F(PrintOutTest, EveryDeviceFindsThePageColumnsOfTheWindowsOwnMeasure)
{
    const int printable = page.printableWidth;
    std::wstring text;
    for (int n = 0; n < 400; ++n) {
        text += L"m";
        SetText({text});
        editor->LayoutForPrinting();
        const int extent = editor->ExtentWidth();
        editor->RestoreScreenLayout();
        if (extent > printable) break;
    }
    QMPrintOut out(editor, "Title");
    Prepare(out);
    out.CountPages(nullptr);
    editor->RestoreScreenLayout();
    ASSERT_EQ(2, out.PageCount());

    bool measuresOtherwise = false;
    for (double scale : {0.3, 0.33, 0.37, 0.41, 0.45, 0.5, 0.55, 0.6, 0.7}) {
        SCOPED_TRACE(scale);
        wxBitmap bitmap(Sheet, 24);
        wxMemoryDC dc(bitmap);
        dc.SetUserScale(scale, scale);
        out.CountPages(&dc);
        measuresOtherwise |= editor->ExtentWidth() <= printable;
        EXPECT_EQ(2, out.PageCount());
        out.OnEndPrinting();
    }
    EXPECT_TRUE(measuresOtherwise) << "no device measured the line within the page";
}
