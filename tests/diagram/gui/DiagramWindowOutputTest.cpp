#include "diagram/gui/DCPainter.h"
#include "platform/gui/EmfPlayer.h"
#include "platform/gui/EnhMetaFile.h"
#include "platform/gui/PictureClipboard.h"
#include <wx/ffile.h>
#include "tests/diagram/gui/DiagramWindowFixture.h"

#include <wx/file.h>
#include <wx/filename.h>

#include <algorithm>
#include <malloc.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t Blue = 0xFF0000;

bool Bluish(const wxImage& image, int x, int y) {
    return image.GetBlue(x, y) > 150 && image.GetRed(x, y) < 110 && image.GetGreen(x, y) < 110;
}

class DiagramOutputTest : public DiagramWindowTest {
protected:
    TQMGraphControl& BuildWithCurve() {
        AddGraph(MakeCurve(L"wave", 400, 0.2, 0.024, [](double x) { return 1.5 * std::sin(x); },
                           Blue));
        return Build();
    }

    wxImage Print(const wxSize& page) {
        wxBitmap bitmap(page, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            window->DrawToPrinter(dc, page.x, page.y);
        }
        return bitmap.ConvertToImage();
    }
};

// The readout lines stand in the margin below the printed diagrams, diagram 1's at the left and
// diagram 2's from the middle, at the same place of the page whatever its resolution.
TEST_F(DiagramOutputTest, PrintedReadoutsStandBelowTheDiagramsAtAnyResolution) {
    stored.Plot[0].Mode = 0x2;
    stored.Plot[1].Conversion = 0;  // second diagram on
    TQMGraphControl& w = BuildWithCurve();
    w.SetSize(wxSize(354, 500));
    Rendered();
    struct Box {
        double left = 1, top = 1, right = 0, bottom = 0;
        int pixels = 0;
    };
    // The dark pixels of the page's foot, below the printed diagrams, in fractions of the page.
    const auto foot = [](const wxImage& image, int fromX, int toX) {
        Box box;
        const wxSize page = image.GetSize();
        for (int y = static_cast<int>(page.y * 0.9) + 4; y < page.y; ++y)
            for (int x = fromX; x < toX; ++x)
                if (image.GetRed(x, y) < 128) {
                    ++box.pixels;
                    box.left = std::min(box.left, double(x) / page.x);
                    box.right = std::max(box.right, double(x + 1) / page.x);
                    box.top = std::min(box.top, double(y) / page.y);
                    box.bottom = std::max(box.bottom, double(y + 1) / page.y);
                }
        return box;
    };
    w.WithOverlayPainter([&](DCPainter& dc) { w.ShowMarkers(false, dc); });
    EXPECT_EQ(0, foot(Print(wxSize(800, 1131)), 0, 800).pixels) << "the foot is empty without markers";
    w.WithOverlayPainter([&](DCPainter& dc) { w.ShowMarkers(true, dc); });
    for (uint8_t diagram : {1, 0}) {
        w.SetSelectedDiagram(diagram, false);
        w.MoveTraceCursor(QMDiagObj::StepLast);
        w.SetReferenceMark(true);
        w.MoveTraceCursor(QMDiagObj::StepFirst);
    }
    ASSERT_FALSE(w.Diagram2.DeltaText.IsEmpty());
    std::vector<std::pair<Box, Box>> columns;
    for (const wxSize page : {wxSize(800, 1131), wxSize(2480, 3508)}) {
        const wxImage image = Print(page);
        SaveImage(image, "page-" + std::to_string(page.x));
        const Box first = foot(image, 0, page.x / 2);
        const Box second = foot(image, page.x / 2, page.x);
        SCOPED_TRACE(page.x);
        EXPECT_GT(first.pixels, 200);
        EXPECT_GT(second.pixels, 200);
        EXPECT_LT(first.right, 0.5) << "diagram 1's lines keep to the left half";
        EXPECT_LT(first.left, 0.15);
        EXPECT_LT(second.left, 0.55) << "diagram 2's lines start in the middle";
        EXPECT_LT(std::max(first.bottom, second.bottom), 0.995) << "inside the page";
        EXPECT_GT(first.bottom - first.top, 0.012) << "two lines of readable height";
        columns.emplace_back(first, second);
    }
    // The fonts' hinting makes the lines' length differ a little between resolutions.
    const auto near = [](const Box& a, const Box& b) {
        EXPECT_NEAR(a.left, b.left, 0.01);
        EXPECT_NEAR(a.top, b.top, 0.01);
        EXPECT_NEAR(a.right, b.right, 0.03);
        EXPECT_NEAR(a.bottom, b.bottom, 0.01);
    };
    near(columns[0].first, columns[1].first);
    near(columns[0].second, columns[1].second);
    EXPECT_EQ(0x2, w.DiagData.Plot[0].Mode);
    EXPECT_EQ(0x2, w.Diagram1.Mode);
    // The markers are printed in their colour; the screen keeps them.
    EXPECT_TRUE(w.Diagram1.TraceMarker.IsVisible());
    EXPECT_TRUE(w.Diagram1.RefMarker.IsVisible());
}

TEST_F(DiagramOutputTest, MetafileCopyPlaysBackWithFrameAndGraphs) {
    TQMGraphControl& w = BuildWithCurve();
    w.SetActive(true);  // pictures get a black frame all the same
    const wxSize size(500, 354);
    const EnhMetaFile picture = w.CopyAsMetafile(size);
    ASSERT_TRUE(picture.IsOk());
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        EmfPlayer(picture).Play(dc, wxRect(size));
    }
    const wxImage image = bitmap.ConvertToImage();
    SaveImage(image, "played");
    int dark = 0;
    for (int x = 5; x < size.x - 5; ++x) dark += image.GetRed(x, 0) < 100 || image.GetRed(x, 1) < 100;
    EXPECT_GT(dark, size.x / 2);
    int blue = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) blue += Bluish(image, x, y);
    EXPECT_GT(blue, 200);
}

// Every byte of the picture a copy writes is defined: two copies of the same window are the
// same bytes, also when the memory the writer takes held other bytes each time. (The first
// copy warms the window's cached graph drawings, after which the records stay the same.)
TEST_F(DiagramOutputTest, TwoMetafileCopiesOfAWindowAreTheSameBytes) {
    TQMGraphControl& w = BuildWithCurve();
    const wxSize size(500, 354);
    ASSERT_TRUE(w.CopyAsMetafile(size).IsOk());
    std::vector<std::vector<uint8_t>> copies;
    for (const int pattern : {0xA5, 0x5A}) {
        // Freshly taken heap memory is filled with the pattern.
        mallopt(M_PERTURB, pattern);
        const EnhMetaFile picture = w.CopyAsMetafile(size);
        mallopt(M_PERTURB, 0);
        ASSERT_TRUE(picture.IsOk());
        copies.push_back(picture.GetBits());
    }
    ASSERT_EQ(copies[0].size(), copies[1].size());
    const auto differ = std::mismatch(copies[0].begin(), copies[0].end(), copies[1].begin());
    EXPECT_TRUE(differ.first == copies[0].end()) << "first difference at byte " << (differ.first - copies[0].begin());
}

TEST_F(DiagramOutputTest, SvgAndPngCopiesHoldTheDiagram) {
    TQMGraphControl& w = BuildWithCurve();
    const wxString path = wxFileName::CreateTempFileName("qm-diagram") + ".svg";
    ASSERT_TRUE(w.CopyAsSvg(path, wxSize(500, 354)));
    wxFile file(path);
    wxString svg;
    ASSERT_TRUE(file.ReadAll(&svg));
    EXPECT_NE(wxNOT_FOUND, svg.Find("<svg"));
    EXPECT_TRUE(svg.Find("<path") != wxNOT_FOUND || svg.Find("<polyline") != wxNOT_FOUND);
    EXPECT_NE(wxNOT_FOUND, svg.Find("<text"));
    wxRemoveFile(path);
    const wxImage png = w.CopyAsImage(wxSize(500, 354));
    ASSERT_TRUE(png.IsOk());
    int blue = 0;
    for (int y = 0; y < png.GetHeight(); ++y)
        for (int x = 0; x < png.GetWidth(); ++x) blue += Bluish(png, x, y);
    EXPECT_GT(blue, 200);
}

TEST_F(DiagramOutputTest, InvalidRangeIsReportedOncePerRunOfFailures) {
    // A stored reversed range is replaced at construction and reports nothing.
    stored.Plot[0].YAxis.Skal[0].Min = 3;
    stored.Plot[0].YAxis.Skal[0].Max = -3;
    TQMGraphControl& w = BuildWithCurve();
    Rendered();
    qmtest::Pump(50);
    EXPECT_LT(w.DiagData.Plot[0].YAxis.Skal[0].Min, w.DiagData.Plot[0].YAxis.Skal[0].Max);
    EXPECT_TRUE(services.messages.empty());

    auto breakRange = [&](bool bad) {
        w.DiagData.Plot[0].YAxis.Skal[0].Min = bad ? 3 : -2;
        w.DiagData.Plot[0].YAxis.Skal[0].Max = bad ? -3 : 2;
        w.InvalidateLayout();
    };
    breakRange(true);
    for (int i = 0; i < 3; ++i) {
        w.InvalidateContent();
        Shot();
    }
    qmtest::Pump(50);
    ASSERT_EQ(1u, services.messages.size());
    EXPECT_EQ("Error during diagram calculation !", services.messages[0]);
    breakRange(false);
    Shot();
    qmtest::Pump(50);
    EXPECT_EQ(1u, services.messages.size());
    breakRange(true);
    Shot();
    qmtest::Pump(50);
    EXPECT_EQ(2u, services.messages.size());
}

TEST_F(DiagramOutputTest, PaintResizePrintAndCopyCycleRaisesNoAssert) {
    stored.Plot[1].Conversion = 2;
    TQMGraphControl& w = BuildWithCurve();
    for (int i = 0; i < 3; ++i) {
        w.MoveTraceCursor(QMDiagObj::StepNext);
        Shot();
        w.SetSize(wxSize(300 + 60 * i, 420 + 40 * i));
        Shot();
        Print(wxSize(400, 566));
        w.CopyAsMetafile(wxSize(200, 283));
        w.CopyAsImage(wxSize(200, 283));
    }
    qmtest::SaveScreenshot(w, "cycle");
    SUCCEED();
}

}  // namespace

namespace {

TEST_F(DiagramOutputTest, ValuesOutsideALogarithmicAxisAreNoCalculationError) {
    stored.Plot[0].YAxis.Skal[0].Options |= SkalRec::Logarithmic;
    stored.Plot[0].YAxis.Skal[0].Min = 0.1;
    stored.Plot[0].YAxis.Skal[0].Max = 100;
    AddGraph(MakeCurve(L"mixed", 50, 0.1, 0.2, [](double x) { return x - 3; }, Blue));
    TQMGraphControl& w = Build();
    Shot();
    w.CopyAsImage(wxSize(200, 141));
    qmtest::Pump(50);
    qmtest::SaveScreenshot(w, "log");
    EXPECT_TRUE(services.messages.empty());
}

}  // namespace

// The SVG copy of a diagram writes each text as the window draws it, a word as one run that the
// reader sets with the font's own advances, not letter by letter at rounded places that spread
// it: the label's text, the axis numbers and the legend alike. Rendered, the label's word is as
// wide as in the window.
TEST_F(DiagramOutputTest, SvgCopyWritesALabelsWordAsOneRunAsWideAsTheWindowShowsIt) {
    stored.Labels.AppendNew();
    LabelObj& label = stored.Labels.Current();
    label.Text = L"parabola";
    label.Flags = 0x10 | 0x04;  // text and frame
    label.XPos = 3;
    label.YPos = 1;
    TQMGraphControl& w = BuildWithCurve();
    const LabelObj& shown = w.DiagData.Labels.Current();
    const wxSize size = w.GetClientSize();
    const std::string svg = PictureClipboard::SvgBytes(w.CopyAsMetafile(size), size);
    for (const char* run : {">parabola</text>", ">2.00</text>", ">wave</text>"})
        EXPECT_NE(std::string::npos, svg.find(run)) << run << " is not one run";
    EXPECT_EQ(std::string::npos, svg.find("<tspan x")) << "no text is placed letter by letter";

    const wxString path = wxFileName::CreateTempFileName("qm-label");
    const wxString svgPath = path + ".svg", pngPath = path + ".png";
    wxFFile(svgPath, "wb").Write(svg.data(), svg.size());
    const wxString command = wxString::Format("rsvg-convert -b white -o '%s' '%s'", pngPath, svgPath);
    ASSERT_EQ(0, std::system(command.utf8_str()));
    const wxImage fromSvg(pngPath, wxBITMAP_TYPE_PNG);
    for (const wxString& file : {path, svgPath, pngPath}) wxRemoveFile(file);
    ASSERT_TRUE(fromSvg.IsOk());
    const wxImage window = Rendered();
    SaveImage(fromSvg, "svg-rendered");
    SaveImage(window, "window");

    // The columns with ink of the text inside the label's frame.
    const wxPoint box = w.GetLabelPosition(shown, true);
    const auto inkColumns = [&](const wxImage& image) {
        std::pair<int, int> ink{size.x, -1};
        for (int x = box.x + 2; x < box.x + shown.Width - 1; ++x)
            for (int y = box.y + 2; y < box.y + shown.Height - 1; ++y)
                if (image.GetRed(x, y) < 160) {
                    ink.first = std::min(ink.first, x);
                    ink.second = std::max(ink.second, x);
                }
        return ink;
    };
    const std::pair<int, int> drawn = inkColumns(window), rendered = inkColumns(fromSvg);
    ASSERT_GT(drawn.second, drawn.first);
    // The picture is laid out in units of its own page: its places may differ by a pixel or two.
    EXPECT_NEAR(drawn.first, rendered.first, 2);
    EXPECT_NEAR(drawn.second - drawn.first, rendered.second - rendered.first, 2) << "the word's width";
}
