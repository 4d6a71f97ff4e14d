// The main window with no document open: what cannot act is disabled, the status bar shows
// nothing of the closed document, and a pressed tool does not carry over into the next one.

#include "FramesFixture.h"

#include "diagram/gui/TQMGraphControl.h"

#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

using NoDocument = AppFrames;

bool Opaque(const wxImage& image, int x, int y) {
    if (image.HasAlpha()) return image.GetAlpha(x, y) > 200;
    return !image.HasMask() || image.GetRed(x, y) != image.GetMaskRed() ||
           image.GetGreen(x, y) != image.GetMaskGreen() || image.GetBlue(x, y) != image.GetMaskBlue();
}

// The centre of the tool's picture as the tool bar shows it (found by its opaque pixels), in
// the tool bar's client coordinates; (-1, -1) when it does not show as it is drawn enabled.
wxPoint ToolOnScreen(wxToolBar& bar, int id) {
    const wxToolBarToolBase* tool = bar.FindById(id);
    if (!tool) return {-1, -1};
    const wxImage icon = tool->GetNormalBitmap().ConvertToImage();
    const wxImage shown = qmtest::CaptureClient(bar);
    long best = LONG_MAX;
    wxPoint at(-1, -1);
    for (int y = 0; y + icon.GetHeight() <= shown.GetHeight(); ++y)
        for (int x = 0; x + icon.GetWidth() <= shown.GetWidth(); ++x) {
            long difference = 0;
            for (int v = 0; v < icon.GetHeight() && difference < best; ++v)
                for (int u = 0; u < icon.GetWidth(); ++u)
                    if (Opaque(icon, u, v))
                        difference += std::abs(icon.GetRed(u, v) - shown.GetRed(x + u, y + v)) +
                                      std::abs(icon.GetGreen(u, v) - shown.GetGreen(x + u, y + v)) +
                                      std::abs(icon.GetBlue(u, v) - shown.GetBlue(x + u, y + v));
            if (difference < best) {
                best = difference;
                at = wxPoint(x + icon.GetWidth() / 2, y + icon.GetHeight() / 2);
            }
        }
    // An exact picture, up to the blending of its edge.
    return best <= 20L * icon.GetWidth() * icon.GetHeight() ? at : wxPoint(-1, -1);
}

// A status text as it shows: the toolkit may leave a NUL character standing for an empty text.
std::string Visible(const wxString& text) {
    std::string shown = text.utf8_string();
    shown.erase(std::remove(shown.begin(), shown.end(), '\0'), shown.end());
    return shown;
}

// The tool bars and the status bar, one below the other, as the screen shows them.
void SaveBars(const std::string& label) {
    MyApp& app = wxGetApp();
    const wxImage parts[] = {qmtest::CaptureClient(*app.MainToolBar), qmtest::CaptureClient(*app.DiagToolBar),
                             qmtest::CaptureClient(*app.StatusBar)};
    int width = 0, height = 0;
    for (const wxImage& part : parts) {
        width = std::max(width, part.GetWidth());
        height += part.GetHeight();
    }
    wxImage bars(width, height);
    int top = 0;
    for (const wxImage& part : parts) {
        bars.Paste(part, 0, top);
        top += part.GetHeight();
    }
    qmtest::SaveImage(bars, label);
}

}  // namespace

TEST_F(NoDocument, ClosingTheLastDocumentDisablesItsToolsEmptiesTheStatusBarAndReleasesTheZoomTool) {
    // Wide enough for every tool to show.
    const wxSize size = Main().GetSize();
    Main().SetSize(1260, 800);
    wxToolBar& main = *App().MainToolBar;
    wxToolBar& diagrams = *App().DiagToolBar;
    const int zoomTool = XRCID("CMD_ZOOMIN");
    TQMGraphControl* diagram = View()->ActiveGraphControl();
    ASSERT_NE(nullptr, diagram);
    FocusOn(*diagram);
    qmtest::Settle();
    const wxPoint zoomAt = ToolOnScreen(diagrams, zoomTool);
    ASSERT_NE(wxPoint(-1, -1), zoomAt) << "the zoom tool does not show";
    ui.Click(diagrams, zoomAt);
    qmtest::Settle();
    ASSERT_TRUE(diagrams.GetToolState(zoomTool));
    FocusOn(Editor());
    wxUIActionSimulator().Text("a=1");
    ui.Key(WXK_RETURN);
    ASSERT_FALSE(App().StatusBar->GetStatusText(1).empty()) << "the caret's position shows";

    Document().Modify(false);
    wxCommandEvent close(wxEVT_MENU, wxID_CLOSE);
    Main().ProcessWindowEvent(close);
    qmtest::Settle();
    ASSERT_EQ(0, OpenDocuments());
    SaveBars("no-document");

    // Enabled with no document, and in the next document with its function editor focused
    // (-1: as its clipboard or content has it).
    const struct {
        wxToolBar& bar;
        const char* name;
        int id;
        bool alone;
        int next;
    } tools[] = {
        {main, "New", wxID_NEW, true, 1},
        {main, "Open", wxID_OPEN, true, 1},
        {main, "Online help", wxID_HELP_CONTENTS, true, 1},
        {main, "Save", wxID_SAVE, false, 0},
        {main, "Printer setup", wxID_PRINT_SETUP, false, 1},
        {main, "Copy", wxID_COPY, false, 1},
        {main, "Paste", wxID_PASTE, false, -1},
        {main, "Search", wxID_FIND, false, 1},
        {main, "Font", XRCID("ICM_EDITFONT"), false, 1},
        {main, "Comment bold", XRCID("CMD_FONTBOLD"), false, -1},
        {main, "Comment font height", XRCID("ICM_FONTHEIGHT"), false, -1},
        {main, "Zoom box", XRCID("ID_ZOOM"), false, 1},
        {main, "Play macro", XRCID("ICM_PLAYMACRO"), false, 1},
        {diagrams, "Calculate value", XRCID("ICM_SINGLEVALUE"), false, 1},
        {diagrams, "Approximation function", XRCID("ICM_APPROXIMATIONFUNCTION"), false, 1},
        {diagrams, "New graph", XRCID("CMD_NEWGRAPH"), false, 1},
        {diagrams, "Diagram properties", XRCID("ICM_DIAGRAMOPTIONS"), false, 0},
        {diagrams, "Zoom into diagram", zoomTool, false, 0},
        {diagrams, "Marker to minimum", XRCID("CMD_MIN"), false, 0},
    };
    for (const auto& t : tools) EXPECT_EQ(t.alone, t.bar.GetToolEnabled(t.id)) << t.name;
    EXPECT_FALSE(diagrams.GetToolState(zoomTool)) << "the zoom tool stays pressed";
    for (int field = 0; field < App().StatusBar->GetFieldsCount(); ++field)
        EXPECT_EQ("", Visible(App().StatusBar->GetStatusText(field))) << "field " << field;

    // The New tool brings a document whose tools work again, with the zoom tool up.
    const wxPoint newAt = ToolOnScreen(main, wxID_NEW);
    ASSERT_NE(wxPoint(-1, -1), newAt);
    ui.Click(main, newAt);
    ASSERT_TRUE(qmtest::PumpUntil([] { return OpenDocuments() == 1 && View(); }));
    qmtest::Settle();
    FocusOn(Editor());
    qmtest::Settle();
    for (const auto& t : tools)
        if (t.next >= 0) EXPECT_EQ(t.next == 1, t.bar.GetToolEnabled(t.id)) << t.name << " in the next document";
    EXPECT_FALSE(diagrams.GetToolState(zoomTool));
    SaveBars("next-document");
    Main().SetSize(size);
}
