#include "tests/diagram/gui/DiagramWindowFixture.h"

#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The size a new document's diagram gets.
const wxSize DefaultSize(378, 267);

class DiagramLegendTest : public DiagramWindowTest {
protected:
    // f and g as the user computes them: g last, so g is the current graph.
    TQMGraphControl& BuildFG(const wxSize& size = DefaultSize) {
        if (window) window->Destroy();
        window = nullptr;
        if (!stored.Graphs.HasGraphs()) {
            AddGraph(MakeCurve(L"f", 101, 0.0, 0.1, [](double x) { return std::sin(x); }, 0x0000FF));
            AddGraph(MakeCurve(L"g", 101, 0.0, 0.1, [](double x) { return std::cos(x); }, 0x008000));
        }
        stored.AkGraph = 2;
        return Build(size);
    }

    wxPoint ItemCentre(int n) const {
        const FunkMenueObj& m = window->FunctionMenu;
        const MenueItemObj& item = m.Items[n - 1];
        return {m.Left + (item.Left + item.Right) / 2, m.Top + (item.Top + item.Bottom) / 2};
    }

    // The darkest grey level among the pixels of an item's name (its symbol is left out, and
    // the rows at its top and bottom, where the legend's frame may run).
    int DarkestNamePixel(const wxImage& shot, int n) const {
        const FunkMenueObj& m = window->FunctionMenu;
        const MenueItemObj& item = m.Items[n - 1];
        const int g = window->Diagram1.GraphMargin;
        int darkest = 255;
        for (int y = m.Top + item.Top + 1; y < m.Top + item.Bottom - 1; ++y)
            for (int x = m.Left + item.Left + 8 * g; x < m.Left + item.Right; ++x) {
                const int level = (shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y)) / 3;
                darkest = std::min(darkest, level);
            }
        return darkest;
    }

    void Click(const wxPoint& p) {
        ui.Click(*window, p);
        qmtest::Settle();
    }
};

// A click on an entry of the legend makes its graph current: the entry is drawn in the text
// colour, the others grey, also after the marker was moved on that graph.
TEST_F(DiagramLegendTest, AClickOnAnEntryShowsItsGraphAsTheCurrentOne) {
    TQMGraphControl& w = BuildFG();
    const QMDiagObj& d = w.Diagram1;
    Click({(d.Left + d.Right) / 2, (d.Top + d.Bottom) / 2});
    ASSERT_TRUE(qmtest::PumpUntil([&] { return w.IsSelected(); }));
    const wxImage selected = Shot();
    // Black names, grey 128 for the inactive ones (lighter where the glyphs are smoothed).
    EXPECT_LT(DarkestNamePixel(selected, 2), 64);
    EXPECT_GE(DarkestNamePixel(selected, 1), 100);

    Click(ItemCentre(1));
    EXPECT_EQ(1, w.DiagData.AkGraph);
    wxCommandEvent max(wxEVT_MENU, XRCID("CMD_MAX"));
    w.GetEventHandler()->ProcessEvent(max);
    qmtest::Settle();
    const wxImage shot = Shot();
    qmtest::SaveScreenshot(w, "f-current");
    // The marker stands on f's maximum (sin x is largest at x = 1.6).
    EXPECT_EQ(16u, d.TracePoint);
    EXPECT_LT(DarkestNamePixel(shot, 1), 64);
    EXPECT_GE(DarkestNamePixel(shot, 2), 100);

    Click(ItemCentre(2));
    const wxImage back = Shot();
    EXPECT_LT(DarkestNamePixel(back, 2), 64);
    EXPECT_GE(DarkestNamePixel(back, 1), 100);
}

// The legend's frame keeps clear of the names: between the frame's right line and the names,
// and between its bottom line and the last name, at least two columns or rows show only the
// legend's background, at the default size as well as larger.
TEST_F(DiagramLegendTest, TheBoxHoldsItsNamesWithAMarginAtEverySize) {
    for (const wxSize& size : {DefaultSize, wxSize(250, 177), wxSize(756, 534)}) {
        SCOPED_TRACE(std::to_string(size.x));
        TQMGraphControl& w = BuildFG(size);
        const wxImage shot = Shot();
        qmtest::SaveScreenshot(w, "legend-" + std::to_string(size.x));
        const FunkMenueObj& m = w.FunctionMenu;
        ASSERT_EQ(2u, m.Items.size());
        const auto background = [&](int x, int y) { return PixelAt(shot, x, y) == 0xFFFFFF; };
        const auto dark = [&](int x, int y) { return PixelAt(shot, x, y) == 0x000000; };
        // The frame's lines, found from outside inwards in the middle of the box.
        const int middleRow = (m.Top + m.Bottom) / 2;
        int right = m.Right + 1;
        while (right > m.Left && !dark(right, middleRow)) --right;
        int bottom = m.Bottom + 1;
        const int textColumn = m.Left + m.Items[0].Left + 8 * w.Diagram1.GraphMargin + 1;
        while (bottom > m.Top && !dark(textColumn, bottom)) --bottom;
        ASSERT_GT(right, m.Left + m.Items[0].Left + 8 * w.Diagram1.GraphMargin);
        ASSERT_GT(bottom, middleRow);
        int top = m.Top - 1;
        while (top < bottom && !dark(textColumn, top)) ++top;
        int left = m.Left - 1;
        while (left < right && !dark(left, middleRow)) ++left;
        // Below the grip square at the top-right corner.
        const int firstRow = m.Top + m.BlankWidth + 1;
        for (int gap = 1; gap <= 2; ++gap) {
            for (int y = std::max(firstRow, top + 1); y < bottom; ++y)
                EXPECT_TRUE(background(right - gap, y)) << "column " << right - gap << ", row " << y;
            for (int x = left + 1; x < right; ++x)
                EXPECT_TRUE(background(x, bottom - gap)) << "column " << x << ", row " << bottom - gap;
        }
    }
}

}  // namespace
