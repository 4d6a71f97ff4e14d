/*
 * The fixture installs fake services, fills stored with defaults and fixed axis ranges, and leaves
 * the test to adjust stored before calling Build. After that, Shot captures the window from the
 * screen, while Rendered draws the same window straight into a bitmap. The colour helpers pack
 * pixels and wxColour values alike, so the two can be compared as plain integers. TearDown undoes
 * the global settings once the window is gone.
 */
#pragma once
// A page with one diagram window built from stored data, the fake application services and
// helpers that read pixels of what the window shows.

#include "diagram/gui/DiagramServices.h"
#include "diagram/gui/TQMGraphControl.h"
#include "expr/ParserBaseObj.h"
#include "tests/gui_support/GuiTest.h"

#include <wx/dcmemory.h>
#include <wx/utils.h>

#include <complex>
#include <functional>
#include <memory>
#include <vector>

class FakeServices : public DiagramServices {
public:
    void SetStatusText(const wxString& text, int field) override {
        // Only fields 0 to 2 have a slot; text for others is dropped rather than written outside
        // the array.
        if (field >= 0 && field < 3) status[field] = text;
    }
    // Answers wxOK at once, so no dialog blocks the test run; the text is kept for the test to
    // inspect.
    int ShowMessage(const wxString& text, const wxString&, long) override {
        messages.push_back(text);
        return wxOK;
    }
    wxString status[3];
    std::vector<wxString> messages;
};

// Red sits in the lowest byte: red 1, green 2, blue 3 gives 0x030201.
inline uint32_t Bgr(const wxColour& c) {
    return static_cast<uint32_t>(c.Red() | (c.Green() << 8) | (c.Blue() << 16));
}

inline uint32_t PixelAt(const wxImage& image, int x, int y) {
    return static_cast<uint32_t>(image.GetRed(x, y) | (image.GetGreen(x, y) << 8) |
                                 (image.GetBlue(x, y) << 16));
}

// y = f(x) for x = from, from + step, ...
inline GraphDataObj MakeCurve(const wchar_t* name, unsigned n, double from, double step,
                              const std::function<double(double)>& f, uint32_t colour) {
    GraphDataObj g;
    g.SetName(name);
    g.SetPointCount(n);
    for (unsigned i = 0; i < n; ++i) {
        // Computed from the index instead of by repeated adding, so rounding errors don't build up
        // along the curve. From 1 with step 0.5, the points are 1, 1.5, 2.
        g.X[i] = from + i * step;
        // Y values are complex; the curve is purely real.
        g.Y[i] = {f(g.X[i]), 0.0};
    }
    g.Color = colour;
    g.Options = GraphDataObj::OptPlot1 | GraphDataObj::OptPlot2;
    g.Style = 1;
    g.Symbol = 1;
    return g;
}

// With QM_TEST_SCREENSHOTS=<dir> set, writes <dir>/<suite>.<test>-<label>.png of an image.
inline void SaveImage(const wxImage& image, const std::string& label) {
    wxString dir;
    // Without the variable this does nothing, so calls can stay in tests permanently. Past this
    // point a test must be running, as the file name comes from its info.
    if (!wxGetEnv("QM_TEST_SCREENSHOTS", &dir) || dir.empty()) return;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const wxString name = wxString::Format("%s/%s.%s-%s.png", dir, info->test_suite_name(),
                                           info->name(), label);
    wxImage(image).SaveFile(name, wxBITMAP_TYPE_PNG);
}

class DiagramWindowTest : public qmtest::GuiTest {
protected:
    void SetUp() override {
        qmtest::GuiTest::SetUp();
        previous_ = SetDiagramServices(&services);
        // Antialiasing would blend line colours with the background, making exact pixel
        // comparisons unreliable. The setting is static and outlasts the window, so TearDown turns
        // it on again.
        TQMGraphControl::SetScreenAntialiasing(false);
        stored.SetDefaults();
        // x 0..10, y -2..2, linear.
        for (PlotRec& p : stored.Plot) {
            p.XAxis.Skal[0].Min = 0;
            p.XAxis.Skal[0].Max = 10;
            p.YAxis.Skal[0].Min = -2;
            p.YAxis.Skal[0].Max = 2;
        }
    }

    void TearDown() override {
        // The window goes first and pending events are pumped while the fake services are still
        // installed. They must be replaced before the fixture dies, or the global pointer would
        // refer to a destroyed member.
        if (window) window->Destroy();
        window = nullptr;
        qmtest::Pump(50);
        SetDiagramServices(previous_);
        TQMGraphControl::SetScreenAntialiasing(true);
        qmtest::GuiTest::TearDown();
    }

    void AddGraph(const GraphDataObj& g) { stored.Graphs.AppendGraph(g, true); }

    // Call it once per test, after filling stored: window remembers just the latest one, and that
    // is what TearDown destroys.
    TQMGraphControl& Build(const wxSize& size = wxSize(500, 354)) {
        window = new TQMGraphControl(&Page(), 1, stored, documentParser, wxPoint(10, 10), size,
                                     wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE);
        qmtest::Settle();
        return *window;
    }

    wxImage Shot() {
        // Refresh only marks the area as needing paint; Update makes the paint happen now, before
        // the capture. Build must have run, since window is null until then.
        window->Refresh(false);
        window->Update();
        qmtest::Settle();
        return qmtest::CaptureClient(*window);
    }

    // The window's drawing as the paint handler makes it, without the screen in between.
    wxImage Rendered() {
        const wxSize size = window->GetClientSize();
        wxBitmap bitmap(size, 24);
        {
            // The inner scope ends the DC and so releases the bitmap before it is converted.
            wxMemoryDC dc(bitmap);
            window->RenderAreas(dc, {wxRect(size)});
        }
        return bitmap.ConvertToImage();
    }

    FakeServices services;
    DiagDataObj stored;
    ParserBaseObj<double> documentParser;
    TQMGraphControl* window = nullptr;

private:
    DiagramServices* previous_ = nullptr;
};
