#include "diagram/gui/DCPainter.h"
#include "platform/gui/EmfPlayer.h"
#include "platform/gui/EnhMetaFile.h"
#include "tests/diagram/gui/DiagramWindowFixture.h"

#include <wx/file.h>
#include <wx/filename.h>

#include <cmath>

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

TEST_F(DiagramOutputTest, PrintShowsTheReadoutLinesAndLeavesTheModes) {
    stored.Plot[0].Mode = 0x2;
    TQMGraphControl& w = BuildWithCurve();
    Rendered();
    const wxSize page(800, 1131);
    w.WithOverlayPainter([&](DCPainter& dc) { w.ShowMarkers(false, dc); });
    const wxImage without = Print(page);
    w.WithOverlayPainter([&](DCPainter& dc) { w.ShowMarkers(true, dc); });
    w.MoveTraceCursor(QMDiagObj::StepLast);
    w.SetReferenceMark(true);
    w.MoveTraceCursor(QMDiagObj::StepFirst);
    const wxImage with = Print(page);
    SaveImage(with, "page");
    EXPECT_EQ(0x2, w.DiagData.Plot[0].Mode);
    EXPECT_EQ(0x2, w.Diagram1.Mode);
    // The readout rows: a fiftieth of the page above its bottom, in the printout's scale.
    const double sy = page.y * 0.8 / 3535;
    const int top = static_cast<int>(page.y * 0.1 + (page.y - page.y / 50) * sy);
    const int rows = static_cast<int>(2 * 125 * sy) + 4;
    int changed = 0;
    for (int y = top; y < std::min(top + rows, page.y); ++y)
        for (int x = 0; x < page.x / 2; ++x)
            changed += (with.GetRed(x, y) < 128) != (without.GetRed(x, y) < 128);
    EXPECT_GT(changed, 200);
    // The markers are printed in their colour; the screen keeps them.
    EXPECT_TRUE(w.Diagram1.TraceMarker.IsVisible());
    EXPECT_TRUE(w.Diagram1.RefMarker.IsVisible());
    EXPECT_FALSE(w.Diagram1.PointText.IsEmpty());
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
