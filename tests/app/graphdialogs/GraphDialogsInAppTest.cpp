// The graph dialogs take what they keep and their defaults from the program's settings.

#include "app/SettingsStore.h"
#include "diagram/gui/TQMGraphControl.h"
#include "expr/QMSettings.h"
#include "tests/app/frames/FramesFixture.h"
#include "tests/diagram/gui/ModalDriver.h"

#include <wx/checkbox.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

namespace {

// Each test builds its own diagram with AddDiagram, runs a dialog of it and destroys it at the
// end. The diagram is a child of the document's editor and the view's active one.
class GraphDialogsInApp : public AppFrames {
protected:
    // The graph must be in stored_ before the diagram is constructed from it. Its three points are
    // (0, 0), (1, 0.5) and (2, 1).
    TQMGraphControl& AddDiagram() {
        GraphDataObj g;
        g.SetName(L"ramp");
        g.SetPointCount(3);
        for (unsigned i = 0; i < 3; ++i) {
            g.X[i] = i;
            g.Y[i] = {0.5 * i, 0};
        }
        stored_.Graphs.AppendGraph(g, false);
        auto* diagram = new TQMGraphControl(&Editor(), 2001, stored_, *Document().Parser,
                                            wxPoint(20, 70), wxSize(500, 354),
                                            wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE);
        View()->SetActiveDiagram(diagram);
        qmtest::Settle();
        return *diagram;
    }
    static wxCheckBox& Box(wxDialog& d, const char* name) { return *XRCCTRL(d, name, wxCheckBox); }
    static void Click(wxWindow& window) {
        qmtest::UiDriver().Click(window, wxPoint(window.GetClientSize().x / 2, window.GetClientSize().y / 2));
    }

    DiagDataObj stored_;
};

TEST_F(GraphDialogsInApp, SaveOptionsAreTickedAgainAfterARestart) {
    TQMGraphControl& diagram = AddDiagram();
    TempFolder dir;
    // With no option set, the two clicks below turn their boxes on; the value 0x9 expected
    // afterwards has two bits set, one for each box.
    App().WriteFormat = 0;
    ModalDriver save({[&](wxDialog& d) {
        XRCCTRL(d, "ID_GRAPHFILE", wxTextCtrl)->ChangeValue(dir / "ramp");
        Click(Box(d, "ID_GRAPHKOMMA"));
        Click(Box(d, "ID_GRAPHING"));
        Click(*d.FindWindow(wxID_OK));
    }});
    diagram.OnSaveGraph();
    EXPECT_TRUE(save.Done());
    EXPECT_TRUE(wxFileExists(dir / "ramp.grd"));
    EXPECT_EQ(0x9, App().WriteFormat);

    // The settings as the program writes them at exit and reads them at the next start.
    wxStringInputStream empty("");
    // Made from an empty stream, the configuration has no earlier entries and is tied to no file,
    // so the user's own settings play no part.
    wxFileConfig config(empty);
    SettingsStore::Write(config, App(), Settings(), nullptr);
    // Cleared so that the ticks in the second dialog can only come from what Write stored and Read
    // brought back.
    App().WriteFormat = 0;
    AppSettings restarted;
    // Read fills a copy of the shared settings and a fresh AppSettings; only WriteFormat goes back
    // to the running program.
    QMSettings shared = Settings();
    SettingsStore::Read(config, restarted, shared, nullptr);
    App().WriteFormat = restarted.WriteFormat;
    ModalDriver again({[&](wxDialog& d) {
        EXPECT_TRUE(Box(d, "ID_GRAPHKOMMA").GetValue());
        EXPECT_TRUE(Box(d, "ID_GRAPHING").GetValue());
        EXPECT_FALSE(Box(d, "ID_GRAPHTAB").GetValue());
        EXPECT_FALSE(Box(d, "ID_GRAPHGRD").GetValue());
        Click(*d.FindWindow(wxID_CANCEL));
    }});
    diagram.OnSaveGraph();
    EXPECT_TRUE(again.Done());
    diagram.Destroy();
}

// The defaults are set before the dialog opens, since its boxes are checked as they first appear.
// The driver's two steps answer two dialogs in turn: No in the first leads on to the value table.
TEST_F(GraphDialogsInApp, NewGraphFromValuesStartsWithTheDefaultsForNewGraphs) {
    TQMGraphControl& diagram = AddDiagram();
    App().GraphSymb = 1;
    App().GraphOpt = 0;
    App().GraphDarst = 2;
    ModalDriver driver({[&](wxDialog& d) {
        EXPECT_FALSE(Box(d, "ID_GRAPHSYMBOL").GetValue());
        EXPECT_FALSE(Box(d, "ID_GRAPHFETT").GetValue());
        EXPECT_TRUE(Box(d, "ID_MARKPOINTS").GetValue());
        EXPECT_TRUE(Box(d, "ID_GRAPHINTERPOLATE").GetValue());
        EXPECT_TRUE(Box(d, "ID_GRAPHDIAG1").GetValue());
        EXPECT_TRUE(Box(d, "ID_GRAPHDIAG2").GetValue());
        Click(*d.FindWindow(wxID_NO));
    },
    // The value table, left without values: nothing is added and nothing asked.
    [&](wxDialog& d) { Click(*d.FindWindow(wxID_CANCEL)); }});
    diagram.EditGraphProperties(true, false);
    EXPECT_TRUE(driver.Done());
    // The one graph is the ramp from AddDiagram.
    EXPECT_EQ(1, diagram.DiagData.Graphs.Graphs().Count());
    diagram.Destroy();
}

}  // namespace
