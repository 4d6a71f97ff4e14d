// The graph properties and the value table of a diagram window, driven as a user meets them:
// each dialog runs in its own modal loop and gets real clicks and keys.

#include "diagram/gui/GraphFileChooser.h"
#include "diagram/gui/TQMFourierDlg.h"
#include "diagram/gui/TQMGraphDlg.h"
#include "diagram/gui/TQMWerteDlg.h"
#include "document/PlotScales.h"
#include "editor/gui/TQMEdit.h"
#include "expr/QMSettings.h"
#include "platform/gui/ClipboardState.h"
#include "platform/gui/FrontProgressDialog.h"
#include "platform/gui/ProgressShowDelay.h"
#include "tests/controls/MacroTestSupport.h"
#include "tests/controls/gui/DialogTestSupport.h"
#include "tests/diagram/gui/DiagramWindowFixture.h"
#include "tests/diagram/gui/ModalDriver.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/fontdlg.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace {

// The id must belong to a wxButton of this dialog, since the lookup's result is dereferenced at
// once.
wxButton& ButtonOf(wxDialog& dialog, int id) {
    return *dynamic_cast<wxButton*>(dialog.FindWindow(id));
}
wxCheckBox& Box(wxDialog& dialog, const char* name) { return *XRCCTRL(dialog, name, wxCheckBox); }

// Real clicks until the box shows the state.
void SetBox(wxDialog& dialog, const char* name, bool on) {
    // Clicks only when the state differs, as a click on a box that is already right would turn it
    // over. The box must be enabled, or the click has no effect and the check below fails.
    wxCheckBox& box = Box(dialog, name);
    if (box.GetValue() != on) ClickOn(box);
    EXPECT_EQ(on, box.GetValue()) << name;
}

// Types text with real keys into the window (the keyboard follows the pointer); '\n' presses
// Return.
void TypeInto(wxWindow& window, const wxString& text) {
    qmtest::UiDriver ui;
    ui.MoveTo(window, wxPoint(window.GetClientSize().x / 2, 4));
    // The '\0' as escape character switches wxSplit's escaping off, so a backslash in the text is
    // typed like any other character. "9 1.5\n" splits into "9 1.5" and an empty piece: the row is
    // typed, Return is pressed once, and the empty piece types nothing.
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) ui.Key(WXK_RETURN);
        if (!lines[i].empty()) wxUIActionSimulator().Text(lines[i].utf8_str());
    }
    qmtest::Settle();
}

// Lets a test choose the number format that the dialogs ask for. With 0 the value table writes
// small numbers with a unit prefix such as µ, with 1 it does not.
class TableServices : public FakeServices {
public:
    int NumberFormat() override { return numberFormat; }
    int numberFormat = 0;
};

// Adds to the window fixture what the dialogs need: the loaded dialog resources, replaceable
// services that collect messages, and a count of the "document modified" commands that reach the
// page.
class GraphDialogsTest : public DiagramWindowTest {
protected:
    void SetUp() override {
        DiagramWindowTest::SetUp();
        // The resources are loaded once for the whole process. The flag is set only after a
        // successful load, so a failed one is tried again by the next test.
        static bool loaded = false;
        if (!loaded) {
            wxXmlResource::Get()->InitAllHandlers();
            ASSERT_TRUE(wxXmlResource::Get()->Load(QM_RESOURCE_FILE));
            loaded = true;
        }
        // Replaces the services that the base class left in place. TearDown puts them back before
        // the base class cleans up, so nothing there still refers to this object.
        previous_ = SetDiagramServices(&mine);
        // Gives room for undo states, because the tests compare UndoIndex before and after each
        // dialog.
        Settings().UndoCount = 20;
        // Counts how often a window tells the page that the document changed; the tests expect one
        // such command for each confirmed dialog and none after Cancel.
        Page().Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            if (e.GetId() == XRCID("ICM_SETMODIFIED")) ++modified;
        });
    }
    void TearDown() override {
        SetDiagramServices(previous_);
        DiagramWindowTest::TearDown();
    }

    GraphManagerObj& Graphs() { return window->DiagData.Graphs; }
    // Counts from 0, while SelectGraph and AkGraph count from 1: SelectGraph(2) is GraphAt(1).
    GraphDataObj& GraphAt(int i) { return Graphs().Graphs()[i]; }

    // The value table's editor, its text with CR LF line ends.
    static TQMEdit& EditorOf(wxDialog& dialog) {
        // The cast to a reference throws std::bad_cast if some other dialog is open, so a wrong
        // dialog ends the test here and not in a later step.
        return *dynamic_cast<TQMWerteDlg&>(dialog).Editor();
    }
    // Puts the caret at the end of the table and types lines there.
    static void AppendLines(wxDialog& dialog, const char* text) {
        TQMEdit& editor = EditorOf(dialog);
        qmtest::UiDriver ui;
        // The click gives the editor the keyboard; where it lands does not matter, as the keys
        // below move the caret on.
        ui.Click(editor, wxPoint(editor.GetClientSize().x / 2, editor.GetClientSize().y / 2));
        // Twelve steps down reach the last line of the small tables used here. A table with more
        // lines below the click would need more.
        for (int i = 0; i < 12; ++i) ui.Key(WXK_DOWN);
        ui.Key(WXK_END);
        TypeInto(editor, text);
    }

    TableServices mine;
    int modified = 0;

private:
    DiagramServices* previous_ = nullptr;
};

TEST_F(GraphDialogsTest, ValueTableSortsEditedPointsAndDrawsThemAtOnce) {
    GraphDataObj g = MakeCurve(L"curve", 3, 0, 1, [](double x) { return x; }, 0x0000C0);
    // The points are out of order on purpose and follow y = 2 - x, so a y value that lost its x
    // while sorting would show.
    g.X = {3, 1, 2};
    g.Y = {{-1, 0}, {1, 0}, {0, 0}};
    AddGraph(g);
    TQMGraphControl& w = Build();
    Shot();
    const int undo = w.UndoIndex;
    wxString shownText;
    // EditGraphProperties does not return until its dialog closes, so the answers are handed over
    // beforehand. Each function in the list serves one dialog, in the order they open, and Done
    // tells whether all were used.
    ModalDriver driver({[&](wxDialog& d) {
        EXPECT_EQ(wxString("Modify data points - curve"), d.GetTitle());
        EXPECT_EQ(3015, d.GetId());
        shownText = EditorOf(d).GetPlainText();
        AppendLines(d, "9 1.5\n");
        qmtest::SaveScreenshot(d, "value-table");
        ClickOn(ButtonOf(d, wxID_OK));
    }});
    // The first argument asks for a new graph, the second goes straight to the value table; with
    // both false the properties dialog opens.
    w.EditGraphProperties(false, true);
    EXPECT_TRUE(driver.Done());
    // The rows in their stored order, one per line.
    EXPECT_LT(shownText.Find("3.0"), shownText.Find("1.0")) << shownText;
    const GraphDataObj& stored = GraphAt(0);
    ASSERT_EQ(4u, stored.PointCount);
    // OK sorts by x, with each y moving along: the stored order 3, 1, 2 and the new row 9 become
    // 1, 2, 3, 9.
    const double xs[] = {1, 2, 3, 9}, ys[] = {1, 0, -1, 1.5};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(xs[i], stored.X[i]) << i;
        EXPECT_DOUBLE_EQ(ys[i], stored.Y[i].real()) << i;
    }
    // One confirmed dialog makes exactly one undo state and one modified command, however many
    // points changed.
    EXPECT_EQ(undo + 1, w.UndoIndex);
    EXPECT_EQ(1, modified);
    // The new point at x 9 is drawn: the plot column there shows the graph's colour.
    const wxImage after = Shot();
    qmtest::SaveScreenshot(w, "after");
    const QMDiagObj& d = w.Diagram1;
    bool found = false;
    // 0.88 of the plot's width is x 8.8 on an axis from 0 to 10, just left of the new point. The
    // line from (3, -1) to (9, 1.5) passes there, and three columns on either side allow for
    // rounding.
    const int column = d.Left + static_cast<int>((d.Right - d.Left) * 0.88);
    for (int y = d.Top; y <= d.Bottom && !found; ++y)
        for (int x = column - 3; x <= column + 3; ++x)
            if (PixelAt(after, x, y) == 0x0000C0) found = true;
    EXPECT_TRUE(found) << "no graph pixels near x 8.8";

    // Cancel changes nothing and leaves no undo state.
    ModalDriver cancel({[&](wxDialog& d) {
        AppendLines(d, "10 10\n");
        ClickOn(ButtonOf(d, wxID_CANCEL));
    }});
    w.EditGraphProperties(false, true);
    EXPECT_EQ(4u, GraphAt(0).PointCount);
    EXPECT_EQ(undo + 1, w.UndoIndex);
    EXPECT_EQ(1, modified);

    // A table of one point is refused: the graph keeps its points, nothing is marked.
    ModalDriver refused({[&](wxDialog& d) {
        // Emptying the table first leaves the typed row as its only point.
        EditorOf(d).ClearAll();
        AppendLines(d, "5 5");
        ClickOn(ButtonOf(d, wxID_OK));
    }});
    w.EditGraphProperties(false, true);
    EXPECT_TRUE(refused.Done());
    // The list holds this message alone, so neither OK with good values nor Cancel reported
    // anything earlier.
    EXPECT_EQ(std::vector<wxString>{"Invalid entry !"}, mine.messages);
    EXPECT_EQ(4u, GraphAt(0).PointCount);
    EXPECT_DOUBLE_EQ(9, GraphAt(0).X[3]);
    EXPECT_EQ(undo + 1, w.UndoIndex);
    EXPECT_EQ(1, modified);
}

// The table's editor as the keyboard and mouse meet it right after it opened: the first click
// puts the caret on the line clicked, Ctrl+A and Ctrl+Home then Shift+Ctrl+End select it all.
TEST_F(GraphDialogsTest, ValueTableTakesTheFirstClickAndTheSelectAllKeys) {
    AddGraph(MakeCurve(L"curve", 8, 0, 1, [](double x) { return x * x; }, 0x0000C0));
    TQMGraphControl& w = Build();
    // Filled while the dialog is open and compared after it has closed.
    struct Seen {
        int caretLine = 0;
        unsigned length = 0;
        std::pair<unsigned, unsigned> selectAll, homeThenEnd;
    } seen;
    ModalDriver driver({[&](wxDialog& d) {
        TQMEdit& editor = EditorOf(d);
        // Puts the ends in order, because a selection made backwards can report its start behind
        // its end.
        const auto selection = [&] {
            unsigned start = 0, end = 0;
            editor.GetSelection(start, end);
            return std::make_pair(std::min(start, end), std::max(start, end));
        };
        seen.length = editor.GetTextLength();
        const int y = (editor.GetLineTop(4) + editor.GetLineTop(5)) / 2;
        ui.Click(editor, wxPoint(editor.GetClientSize().x / 3, y));
        unsigned start = 0, end = 0;
        editor.GetSelection(start, end);
        seen.caretLine = editor.GetLineOfPosition(static_cast<int>(end));
        ui.Key('A', wxMOD_CONTROL);
        qmtest::Settle();
        seen.selectAll = selection();
        qmtest::SaveScreenshot(d, "all");
        // Another click drops the selection made by Ctrl+A; without it the second check could pass
        // on what the first left behind.
        ui.Click(editor, wxPoint(editor.GetClientSize().x / 3, y));
        ui.Key(WXK_HOME, wxMOD_CONTROL);
        ui.Key(WXK_END, wxMOD_CONTROL | wxMOD_SHIFT);
        qmtest::Settle();
        seen.homeThenEnd = selection();
        ClickOn(ButtonOf(d, wxID_CANCEL));
    }});
    w.EditGraphProperties(false, true);
    ASSERT_TRUE(driver.Done());
    ASSERT_GT(seen.length, 0u);
    EXPECT_EQ(4 - 1, seen.caretLine) << "the caret stands on the line clicked (counted from 0)";
    EXPECT_EQ(std::make_pair(0u, seen.length), seen.selectAll) << "Ctrl+A";
    EXPECT_EQ(std::make_pair(0u, seen.length), seen.homeThenEnd) << "Ctrl+Home, Shift+Ctrl+End";
}

TEST_F(GraphDialogsTest, MicroValuesRoundTripInBothNumberFormats) {
    GraphDataObj g = MakeCurve(L"small", 3, 0, 1, [](double) { return 0; }, 0x0000C0);
    g.X = {1.5e-6, 2.25e-6, 4e-6};
    g.Y = {{3.3e-6, 0}, {-7.5e-6, 0}, {1e-6, 0}};
    AddGraph(g);
    TQMGraphControl& w = Build();
    // The second round starts from the points that the first one wrote back, so a loss in either
    // format shows. Each round presses OK without editing, which sends every number through text
    // and back.
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        mine.numberFormat = format;
        wxString text;
        ModalDriver driver({[&](wxDialog& d) {
            text = EditorOf(d).GetPlainText();
            ClickOn(ButtonOf(d, wxID_OK));
        }});
        w.EditGraphProperties(false, true);
        EXPECT_EQ(format == 0, text.Find(wxString::FromUTF8("µ")) != wxNOT_FOUND) << text;
        for (unsigned i = 0; i < 3; ++i) {
            // The values are around 1e-6, so 1e-12 allows an error of about one part in a million.
            EXPECT_NEAR(g.X[i], GraphAt(0).X[i], 1e-12) << i;
            EXPECT_NEAR(g.Y[i].real(), GraphAt(0).Y[i].real(), 1e-12) << i;
        }
    }
}

TEST_F(GraphDialogsTest, NewGraphFromOneLineIsRefusedAndChangesNothing) {
    AddGraph(MakeCurve(L"line", 5, 0, 1, [](double x) { return x / 5; }, 0x008000));
    TQMGraphControl& w = Build();
    const int undo = w.UndoIndex;
    // Two dialogs follow each other: the properties of the new graph, whose No button leads to the
    // values, and then the value table. OK and Yes stay disabled in the first one while the graph
    // has no points.
    ModalDriver driver({[&](wxDialog& d) {
                            EXPECT_EQ(wxString("New graph from values"), d.GetTitle());
                            EXPECT_FALSE(ButtonOf(d, wxID_OK).IsEnabled());
                            EXPECT_FALSE(ButtonOf(d, wxID_YES).IsEnabled());
                            qmtest::SaveScreenshot(d, "new-graph");
                            ClickOn(ButtonOf(d, wxID_NO));
                        },
                        [&](wxDialog& d) {
                            EXPECT_EQ(0u, EditorOf(d).GetTextLength()) << "starts empty";
                            AppendLines(d, "1 2");
                            ClickOn(ButtonOf(d, wxID_OK));
                        }});
    w.EditGraphProperties(true, false);
    EXPECT_TRUE(driver.Done());
    ASSERT_EQ(1u, mine.messages.size());
    EXPECT_EQ(wxString("Invalid entry !"), mine.messages[0]);
    // The refused table leaves no trace: no second graph, no undo state and no modified command.
    EXPECT_EQ(1, Graphs().Graphs().Count());
    EXPECT_EQ(undo, w.UndoIndex);
    EXPECT_EQ(0, modified);

    // Leaving the dialog of a new graph any other way: the message alone.
    ModalDriver cancel({[&](wxDialog& d) { ClickOn(ButtonOf(d, wxID_CANCEL)); }});
    w.EditGraphProperties(true, false);
    // The messages of both attempts add up, so the second one stands at index 1.
    ASSERT_EQ(2u, mine.messages.size());
    EXPECT_EQ(wxString("No or not enough values for graph !"), mine.messages[1]);
    EXPECT_EQ(0, modified);
}

TEST_F(GraphDialogsTest, CancelledNameQuestionAfterNewGraphLeavesTheDocumentModified) {
    AddGraph(MakeCurve(L"line", 5, 0, 1, [](double x) { return x / 5; }, 0x008000));
    TQMGraphControl& w = Build();
    // Three dialogs in a row: the properties, where a name already in use is typed, the value
    // table with three good points, and the question for another name, which is cancelled.
    ModalDriver driver({[&](wxDialog& d) {
                            // The name of the graph already there: asked for again.
                            TypeInto(*XRCCTRL(d, "ID_GRAPHTEXT", wxTextCtrl), "line");
                            ClickOn(ButtonOf(d, wxID_NO));
                        },
                        [&](wxDialog& d) {
                            AppendLines(d, "0 1\n1 2\n2 0\n");
                            ClickOn(ButtonOf(d, wxID_OK));
                        },
                        [&](wxDialog& d) {
                            EXPECT_NE(nullptr, dynamic_cast<wxTextEntryDialog*>(&d));
                            ClickOn(ButtonOf(d, wxID_CANCEL));
                        }});
    w.EditGraphProperties(true, false);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(2, Graphs().Graphs().Count()) << "the table's graph stays";
    // The table was confirmed before the name was asked for, so its three points are already in
    // the list as the second graph and count as a change.
    EXPECT_EQ(3u, GraphAt(1).PointCount);
    EXPECT_EQ(1, modified);
}

TEST_F(GraphDialogsTest, CheckBoxStatesGiveStyleSymbolAndOptions) {
    GraphDataObj g = MakeCurve(L"line", 5, 0, 1, [](double x) { return x / 5; }, 0x008000);
    // The linked bit is set at the start and no box changes it, which is why every expected
    // options value below contains 0x2000.
    g.Options = GraphDataObj::OptPlot1 | GraphDataObj::OptPlot2 | GraphDataObj::OptLinked;
    g.Symbol = 0x11;
    AddGraph(g);
    TQMGraphControl& w = Build();
    // In the style, interpolation gives 1, or 2 together with marked points, and splines add 4:
    // all three ticked make 2 + 4 = 6, while marking alone stays 0. The options hold 0x1 for bold,
    // 0x2 for the post processor box and 0x4 and 0x8 for the two diagrams. An unticked symbol box
    // sets the lowest bit of Symbol, 0x11 against 0x10.
    struct Case {
        bool mark, interpolate, splines, symbol, bold, postProc, diag1, diag2;
        uint16_t style;
        int16_t symbolBits, options;
    } cases[] = {
        {false, false, false, true, false, false, true, true, 0, 0x10, 0x200C},
        {true, false, false, true, false, false, true, false, 0, 0x10, 0x2004},
        {false, true, false, false, true, false, false, true, 1, 0x11, 0x2009},
        {true, true, false, true, true, true, true, true, 2, 0x10, 0x200F},
        {false, true, true, true, false, true, true, true, 5, 0x10, 0x200E},
        {true, true, true, false, false, false, true, true, 6, 0x11, 0x200C},
        // Splines ticked and then interpolation off: the disabled box still counts.
        {true, false, true, true, false, false, true, true, 4, 0x10, 0x200C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " options " << c.options);
        ModalDriver driver({[&](wxDialog& d) {
            // Interpolation is switched on first because the splines box takes clicks only while
            // it is enabled; the wanted interpolation state follows once splines is set.
            SetBox(d, "ID_GRAPHINTERPOLATE", true);
            SetBox(d, "ID_GRAPHSPLINES", c.splines);
            SetBox(d, "ID_GRAPHINTERPOLATE", c.interpolate);
            // The splines box follows the interpolation box but keeps its tick while disabled.
            EXPECT_EQ(c.interpolate, Box(d, "ID_GRAPHSPLINES").IsEnabled());
            SetBox(d, "ID_MARKPOINTS", c.mark);
            SetBox(d, "ID_GRAPHSYMBOL", c.symbol);
            SetBox(d, "ID_GRAPHFETT", c.bold);
            SetBox(d, "ID_GRAPHPOSTPROC", c.postProc);
            SetBox(d, "ID_GRAPHDIAG1", c.diag1);
            SetBox(d, "ID_GRAPHDIAG2", c.diag2);
            ClickOn(ButtonOf(d, wxID_OK));
        }});
        w.EditGraphProperties(false, false);
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(c.style, GraphAt(0).Style);
        EXPECT_EQ(c.symbolBits, GraphAt(0).Symbol);
        EXPECT_EQ(c.options, GraphAt(0).Options);
    }
    // The boxes show what was stored when the dialog opens again; Cancel keeps everything.
    const int undo = w.UndoIndex;
    // The last case stored style 4, so splines comes up ticked but disabled, with interpolation
    // off.
    ModalDriver cancel({[&](wxDialog& d) {
        EXPECT_TRUE(Box(d, "ID_MARKPOINTS").GetValue());
        EXPECT_FALSE(Box(d, "ID_GRAPHINTERPOLATE").GetValue());
        EXPECT_TRUE(Box(d, "ID_GRAPHSPLINES").GetValue());
        EXPECT_FALSE(Box(d, "ID_GRAPHSPLINES").IsEnabled());
        SetBox(d, "ID_GRAPHFETT", true);
        ClickOn(ButtonOf(d, wxID_CANCEL));
    }});
    w.EditGraphProperties(false, false);
    // The bold bit 0x1 is still missing: the tick made before Cancel was dropped.
    EXPECT_EQ(0x200C, GraphAt(0).Options);
    EXPECT_EQ(undo, w.UndoIndex);
    // The linked graph's values cannot be edited here.
    ModalDriver values({[&](wxDialog& d) { ClickOn(ButtonOf(d, wxID_NO)); }});
    w.EditGraphProperties(false, false);
    // Only the properties dialog appeared; for a linked graph the No button brings the message in
    // place of the value table.
    EXPECT_EQ(1, values.shown);
    ASSERT_FALSE(mine.messages.empty());
    EXPECT_EQ(wxString("Data points of graph in external text file cannot be modified here !"),
              mine.messages.back());
    EXPECT_EQ(undo, w.UndoIndex);
}

TEST_F(GraphDialogsTest, AllGivesEveryGraphTheStyleButKeepsTheirOwnBits) {
    const uint32_t colours[] = {0x008000, 0x800000, 0x000080};
    // Each graph gets a different set of bits, so the check can tell the bits that are shared from
    // those that each graph keeps.
    const int16_t options[] = {GraphDataObj::OptPlot1 | GraphDataObj::OptNoPostProcessor,
                               GraphDataObj::OptPlot1 | GraphDataObj::OptPlot2,
                               GraphDataObj::OptPlot2 | GraphDataObj::OptLinked};
    const wchar_t* names[] = {L"one", L"two", L"three"};
    for (int i = 0; i < 3; ++i) {
        GraphDataObj g = MakeCurve(names[i], 5, 0, 1, [i](double x) { return x / (i + 2); }, colours[i]);
        g.Options = options[i];
        g.Style = static_cast<uint16_t>(i);
        AddGraph(g);
    }
    TQMGraphControl& w = Build();
    // Both the graph list and the window's stored number, counted from 1, are set to "two", the
    // graph whose properties the dialog will show.
    ASSERT_TRUE(Graphs().SelectGraph(2));
    w.DiagData.AkGraph = 2;
    ModalDriver driver({[&](wxDialog& d) {
        EXPECT_EQ(wxString("Graph properties"), d.GetTitle());
        SetBox(d, "ID_GRAPHFETT", true);
        SetBox(d, "ID_GRAPHSYMBOL", true);
        SetBox(d, "ID_MARKPOINTS", true);
        SetBox(d, "ID_GRAPHINTERPOLATE", true);
        SetBox(d, "ID_GRAPHPOSTPROC", true);
        // The axis and the name belong to the current graph alone; the other graphs must keep axis
        // 0 and their names.
        XRCCTRL(d, "ID_YAXIS1", wxChoice)->SetSelection(3);
        wxTextCtrl& name = *XRCCTRL(d, "ID_GRAPHTEXT", wxTextCtrl);
        // The click gives the field the keyboard and End moves behind the existing text, so the
        // typed letter is appended: "two" becomes "twoX".
        ClickOn(name);
        qmtest::UiDriver().Key(WXK_END);
        TypeInto(name, "X");
        qmtest::SaveScreenshot(d, "properties");
        // Yes applies the settings to all graphs, where OK would change the current one only.
        ClickOn(ButtonOf(d, wxID_YES));
    }});
    w.EditGraphProperties(false, false);
    EXPECT_TRUE(driver.Done());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const GraphDataObj& g = GraphAt(i);
        // Marked points with interpolation give style 2; before, the styles were 0, 1 and 2.
        EXPECT_EQ(2, g.Style);
        EXPECT_EQ(0, g.Symbol & GraphDataObj::SymbolNone);
        const int16_t own = GraphDataObj::OptNoPostProcessor | GraphDataObj::OptLinked;
        // Bold and both diagrams, 0x1 + 0x4 + 0x8 = 0xD, go to every graph, with the diagrams
        // taken from the current one. The current graph adds 0x2 from the ticked post processor
        // box and reaches 0xF; the others keep their own post processor and linked bits.
        const int16_t expected = i == 1 ? (0x1 | 0x4 | 0x8 | 0x2) : ((0x1 | 0x4 | 0x8) | (options[i] & own));
        EXPECT_EQ(expected, g.Options);
        EXPECT_EQ(colours[i], g.Color);
        EXPECT_EQ(i == 1 ? 3 : 0, g.YAxisIndex[0]);
    }
    EXPECT_EQ(wxString("twoX"), wxString(GraphAt(1).Name.c_str()));
    EXPECT_EQ(wxString("one"), wxString(GraphAt(0).Name.c_str()));
    EXPECT_EQ(1, modified);
}

TEST_F(GraphDialogsTest, LongFileNameAndNameAreFitted) {
    GraphDataObj g = MakeCurve(L"linked", 5, 0, 1, [](double x) { return x / 5; }, 0x008000);
    // Repeated three times, the folder makes a path far wider than the dialog's line.
    const std::wstring folder = L"/a/very/long/folder/name/that/goes/on/and/on/and/on/for/ever/";
    const std::wstring file = folder + folder + folder + L"values-at-the-end.grd";
    g.SetFileName(file.c_str());
    AddGraph(g);
    TQMGraphControl& w = Build();
    const wxString longName(wxString('n', 300));
    ModalDriver driver({[&](wxDialog& d) {
        auto* info = XRCCTRL(d, "ID_GRAPHFILE", wxStaticText);
        const wxString shown = info->GetLabel();
        EXPECT_TRUE(shown.StartsWith("...")) << shown;
        EXPECT_TRUE(shown.EndsWith("values-at-the-end.grd")) << shown;
        EXPECT_EQ(wxString("In File :") + wxString(file), info->GetToolTipText());
        // The line may be as wide as the name field and its label together.
        const int room = XRCCTRL(d, "ID_GRAPHTEXT", wxTextCtrl)->GetSize().x +
                         XRCCTRL(d, "ID_LABEL", wxStaticText)->GetSize().x;
        EXPECT_LE(info->GetTextExtent(shown).x, room);
        // Makes sure that the whole path would not have fitted; otherwise the checks for the
        // shortened text would say nothing about the fitting.
        EXPECT_GT(info->GetTextExtent("..." + wxString(file)).x, room);
        qmtest::SaveScreenshot(d, "info-line");
        XRCCTRL(d, "ID_GRAPHTEXT", wxTextCtrl)->ChangeValue(longName);
        ClickOn(ButtonOf(d, wxID_OK));
    }});
    w.EditGraphProperties(false, false);
    // The name is cut to its first 255 characters; the rest of the 300 is dropped without a
    // message.
    EXPECT_EQ(longName.Left(255), wxString(GraphAt(0).Name.c_str()));

    // A graph without a file shows its number of points, in full.
    g.FileName = L"";
    // Puts the graph back with an empty file name and loads it again, so that the next dialog
    // starts from the changed graph.
    Graphs().StoreCurrent(g, false, true);
    Graphs().LoadCurrent();
    ModalDriver count({[&](wxDialog& d) {
        EXPECT_EQ(wxString("Number points:5"), XRCCTRL(d, "ID_GRAPHFILE", wxStaticText)->GetLabel());
        ClickOn(ButtonOf(d, wxID_CANCEL));
    }});
    w.EditGraphProperties(false, false);
}

TEST_F(GraphDialogsTest, FittingTheInfoLineKeepsItsEnd) {
    // Every character counts as one unit, so the widths below are numbers of characters and no
    // font matters. For width 5 the three dots leave room for two characters, which gives "...ef".
    // At 3 and 0 only the dots remain, even where they are wider than the room, and an empty text
    // gets no dots.
    const auto byLength = [](const wxString& t) { return static_cast<int>(t.length()); };
    const struct {
        const char* text;
        int width;
        const char* fitted;
    } cases[] = {
        {"abcdef", 6, "abcdef"}, {"abcdef", 5, "...ef"}, {"abcdef", 3, "..."}, {"abcdef", 0, "..."},
        {"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxString(c.fitted), TQMGraphDlg::FitFromStart(c.text, c.width, byLength)) << c.text << c.width;
}

TEST_F(GraphDialogsTest, DoubleClickOnALegendItemOpensThePropertiesOfItsGraph) {
    AddGraph(MakeCurve(L"line", 5, 0, 1, [](double x) { return x / 5; }, 0x008000));
    TQMGraphControl& w = Build();
    Shot();
    // The item's position is relative to the legend, so the legend's own corner is added to get a
    // point in the window.
    const MenueItemObj& item = w.FunctionMenu.Items[0];
    const wxPoint at(w.FunctionMenu.Left + (item.Left + item.Right) / 2,
                     w.FunctionMenu.Top + (item.Top + item.Bottom) / 2);
    wxString name;
    ModalDriver driver({[&](wxDialog& d) {
        name = XRCCTRL(d, "ID_GRAPHTEXT", wxTextCtrl)->GetValue();
        SetBox(d, "ID_GRAPHFETT", false);
        ClickOn(ButtonOf(d, wxID_OK));
    }});
    ui.MoveTo(w, at);
    qmtest::Pump(600);
    // The double click happens wherever the pointer stands, hence the move to the item before it.
    wxUIActionSimulator().MouseDblClick();
    qmtest::Settle();
    // Here the dialog is opened by a mouse event and not by a call from the test, so the test has
    // to pump events until the driver has answered it.
    ASSERT_TRUE(qmtest::PumpUntil([&] { return driver.Done(); }));
    qmtest::Settle();
    EXPECT_EQ(1, driver.shown);
    EXPECT_EQ(wxString("line"), name);
    EXPECT_EQ(0, GraphAt(0).Options & GraphDataObj::OptBold);
}

// A folder of its own for the files a test writes; removed with everything in it.
class TempDir {
public:
    // CreateTempFileName creates a file to reserve a unique name; the file is removed so that a
    // folder can take over the name.
    TempDir() : path_(wxFileName::CreateTempFileName("qmgraphs")) {
        wxRemoveFile(path_);
        wxMkdir(path_);
    }
    ~TempDir() { wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE); }
    wxString operator/(const wxString& name) const { return path_ + "/" + name; }

private:
    wxString path_;
};

wxString FileText(const wxString& path) {
    wxString text;
    // Binary mode keeps the CR before each LF, which callers use to find the end of a row. A file
    // that cannot be opened gives an empty text.
    wxFFile file(path, "rb");
    if (file.IsOpened()) file.ReadAll(&text);
    return text;
}

TEST_F(GraphDialogsTest, SavedGraphLoadsBackLinkedOrNot) {
    AddGraph(MakeCurve(L"wave", 9, 0, 1.25, [](double x) { return std::sin(x) * 1.5; }, 0x0000C0));
    TQMGraphControl& w = Build();
    TempDir dir;
    // Browse fills the name field; the name without a dot gets ".grd".
    const GraphFileChooser previous = SetGraphFileChooser(
        [&](wxWindow*, const wxString& message, bool save, wxString& path) {
            EXPECT_EQ(wxString("Save graph"), message);
            EXPECT_TRUE(save);
            // The path goes back without an extension, so the ".grd" checked after the save must
            // have come from the window.
            path = dir / "wave";
            return true;
        });
    {
        ModalDriver save({[&](wxDialog& d) {
            EXPECT_EQ(3009, d.GetId());
            // Yes is the browse button here; it calls the chooser installed above and does not
            // close the dialog.
            ClickOn(ButtonOf(d, wxID_YES));
            EXPECT_EQ(dir / "wave", XRCCTRL(d, "ID_GRAPHFILE", wxTextCtrl)->GetValue());
            SetBox(d, "ID_GRAPHGRD", true);
            SetBox(d, "ID_GRAPHING", true);
            qmtest::SaveScreenshot(d, "save");
            ClickOn(ButtonOf(d, wxID_OK));
        }});
        w.OnSaveGraph();
        EXPECT_TRUE(save.Done());
    }
    // The earlier chooser returns before the first ASSERT that could leave the test, so later
    // tests do not meet this one.
    SetGraphFileChooser(previous);
    ASSERT_TRUE(wxFileExists(dir / "wave.grd"));
    EXPECT_TRUE(mine.messages.empty());
    EXPECT_EQ(0, modified) << "saving a graph changes nothing in the document";

    // A copy, since loading adds graphs to the list and changes which one is current.
    const GraphDataObj original = GraphAt(0);
    // The same file is loaded twice, first as plain points and then linked, so the list grows from
    // 1 to 2 and then to 3 graphs.
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        const int undo = w.UndoIndex;
        const int before = modified;
        ModalDriver load({[&](wxDialog& d) {
            EXPECT_EQ(wxString("Load graph"), d.GetTitle());
            TypeInto(*XRCCTRL(d, "ID_GRAPHFILE", wxTextCtrl), dir / "wave.grd");
            SetBox(d, "ID_GRAPHTEXT", linked);
            qmtest::SaveScreenshot(d, "load");
            ClickOn(ButtonOf(d, wxID_OK));
        }});
        w.OnLoadGraph();
        EXPECT_TRUE(load.Done());
        ASSERT_EQ(linked ? 3 : 2, Graphs().Graphs().Count());
        const GraphDataObj& g = Graphs().Graphs().Current();
        EXPECT_EQ(Graphs().Graphs().Count() - 1, Graphs().Graphs().Index()) << "made current";
        EXPECT_EQ(0, g.Symbol);
        // 13 is 0x1 + 0x4 + 0x8: bold and shown in both diagrams. A linked graph has its own bit
        // on top.
        EXPECT_EQ(linked ? 13 | GraphDataObj::OptLinked : 13, g.Options);
        EXPECT_EQ(1, g.Style);
        // Only a linked graph remembers the file; otherwise the name stays empty.
        EXPECT_EQ(wxString(linked ? dir / "wave.grd" : wxString()), wxString(g.FileName.c_str()));
        EXPECT_EQ(wxString("wave"), wxString(g.Name.c_str()));
        ASSERT_EQ(original.PointCount, g.PointCount);
        for (unsigned i = 0; i < g.PointCount; ++i) {
            // The numbers went through a text file with a limited number of digits, so they are
            // compared with a tolerance.
            EXPECT_NEAR(original.X[i], g.X[i], 1e-5) << i;
            EXPECT_NEAR(original.Y[i].real(), g.Y[i].real(), 1e-5) << i;
        }
        EXPECT_EQ(undo + 1, w.UndoIndex);
        EXPECT_EQ(before + 1, modified);
    }
    Shot();
    qmtest::SaveScreenshot(w, "loaded");
}

TEST_F(GraphDialogsTest, FailedOrCancelledLoadAndFailedSaveLeaveTheDocumentAlone) {
    AddGraph(MakeCurve(L"line", 5, 0, 1, [](double x) { return x / 5; }, 0x008000));
    TQMGraphControl& w = Build();
    TempDir dir;
    const int undo = w.UndoIndex;
    // The temporary wxFFile closes at the end of the statement, so the row is on disk before the
    // dialog reads it. One row is too few for a graph.
    wxFFile(dir / "one-point.grd", "wb").Write(wxString("1 2\r\n"));
    // A folder with the name of a graph file: the path exists, but no graph can be read from it.
    wxMkdir(dir / "folder.grd");
    // ok chooses between OK and Cancel. Cancel and OK with an empty name end without a message;
    // the other three cases each report their path.
    struct Case {
        wxString path;
        bool ok;
    } cases[] = {{dir / "missing.grd", true}, {dir / "one-point.grd", true},
                 {dir / "folder.grd", true}, {dir / "missing.grd", false}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        mine.messages.clear();
        ModalDriver load({[&](wxDialog& d) {
            // ChangeValue sets the text directly, which also works for the empty name that could
            // not be typed.
            XRCCTRL(d, "ID_GRAPHFILE", wxTextCtrl)->ChangeValue(c.path);
            ClickOn(ButtonOf(d, c.ok ? wxID_OK : wxID_CANCEL));
        }});
        w.OnLoadGraph();
        EXPECT_EQ(1, Graphs().Graphs().Count());
        EXPECT_EQ(undo, w.UndoIndex);
        EXPECT_EQ(0, modified);
        if (c.ok && !c.path.empty()) {
            ASSERT_EQ(1u, mine.messages.size());
            EXPECT_EQ("The graph could not be loaded from \"" + c.path + "\".", mine.messages[0]);
        } else {
            EXPECT_TRUE(mine.messages.empty());
        }
    }

    // A save into a missing folder; the path with its '%' is shown as it is.
    mine.messages.clear();
    const wxString bad = dir / "no-such-folder/100%s.grd";
    ModalDriver save({[&](wxDialog& d) {
        XRCCTRL(d, "ID_GRAPHFILE", wxTextCtrl)->ChangeValue(bad);
        ClickOn(ButtonOf(d, wxID_OK));
    }});
    w.OnSaveGraph();
    ASSERT_EQ(1u, mine.messages.size());
    EXPECT_EQ("Error during graph " + bad + " save !", mine.messages[0]);
    EXPECT_EQ(0, modified);
}

TEST_F(GraphDialogsTest, SaveOptionsStayTickedAndChooseTheSeparator) {
    AddGraph(MakeCurve(L"line", 3, 0, 1, [](double x) { return x / 5; }, 0x008000));
    TQMGraphControl& w = Build();
    TempDir dir;
    const wxString separator(w.DiagData.Graphs.ListSeparator.c_str());
    // The list separator must differ from a tab, or the checks below could not tell which of the
    // two was written.
    ASSERT_NE(wxString("\t"), separator);
    // between is the text expected between the columns, with nullptr for the list separator. The
    // separator box wins when both are ticked, and with neither a blank is written.
    struct Case {
        bool separatorBox, tab;
        const char* between;
    } cases[] = {{true, true, nullptr}, {false, true, "\t"}, {false, false, " "}, {true, false, nullptr}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // The files count from 1, the trace from 0: the case traced as 0 writes sep1.txt.
        const wxString path = dir / wxString::Format("sep%d.txt", ++n);
        // Read before the dialog opens, because OK replaces these flags; the boxes must come up as
        // the previous case left them.
        const int flagsBefore = mine.WriteFormat();
        ModalDriver save({[&](wxDialog& d) {
            // What the previous save ticked is ticked again.
            EXPECT_EQ((flagsBefore & 0x8) != 0, Box(d, "ID_GRAPHKOMMA").GetValue());
            EXPECT_EQ((flagsBefore & 0x4) != 0, Box(d, "ID_GRAPHTAB").GetValue());
            XRCCTRL(d, "ID_GRAPHFILE", wxTextCtrl)->ChangeValue(path);
            SetBox(d, "ID_GRAPHKOMMA", c.separatorBox);
            SetBox(d, "ID_GRAPHTAB", c.tab);
            SetBox(d, "ID_GRAPHGRD", false);
            ClickOn(ButtonOf(d, wxID_OK));
        }});
        w.OnSaveGraph();
        // The separator box is stored as 0x8 and the tab box as 0x4, so both ticked give 0xC even
        // though the tab is then not used.
        EXPECT_EQ((c.separatorBox ? 0x8 : 0) | (c.tab ? 0x4 : 0), mine.WriteFormat());
        const wxString text = FileText(path);
        const wxString first = text.BeforeFirst('\r');
        const wxString between = c.between ? wxString(c.between) : separator;
        EXPECT_NE(wxNOT_FOUND, first.Find(between)) << first;
        // A tab may stand in the file only when the tab box is ticked alone.
        if (!c.tab || c.separatorBox) EXPECT_EQ(wxNOT_FOUND, text.Find('\t')) << first;
    }
}

// Turns the field's text into a number by way of the number format class, so the tests compare
// values and not the way they are written.
double FieldValue(wxDialog& d, const char* name) {
    return ZahlFormatObj(GetNumListFormat())
        .TextToValue(XRCCTRL(d, name, wxTextCtrl)->GetValue().wc_str());
}

void ClickRadio(wxDialog& d, const char* name) {
    ClickOn(*XRCCTRL(d, name, wxRadioButton));
    EXPECT_TRUE(XRCCTRL(d, name, wxRadioButton)->GetValue()) << name;
}

// Replaces the field's text by typing.
void Retype(wxDialog& d, const char* name, const char* text) {
    wxTextCtrl& field = *XRCCTRL(d, name, wxTextCtrl);
    ClickOn(field);
    // With the old text selected, the first typed character replaces it.
    qmtest::UiDriver().Key('A', wxMOD_CONTROL);
    TypeInto(field, text);
}

TEST_F(GraphDialogsTest, FourierFieldsConvertBothWays) {
    // Mode 0 is a frequency and mode 1 a pulse width of half a period, 1 / (2 * f): 50 gives 0.01
    // and 0.01 gives 50. Equal modes keep the value, as with 7. Zero, a negative value and one as
    // small as 1e-19 all give 1. The function takes the target mode before the source mode.
    const struct {
        double value;
        int from, to;
        double expected;
    } conversions[] = {{50, 0, 1, 0.01}, {0.01, 1, 0, 50}, {7, 1, 1, 7}, {0, 0, 1, 1}, {-3, 0, 0, 1}, {1e-19, 1, 0, 1}};
    for (const auto& c : conversions)
        EXPECT_DOUBLE_EQ(c.expected, TQMFourierDlg::ConvertFrequency(c.to, c.from, c.value)) << c.value;

    TQMGraphControl& w = Build();
    // The counter runs over odd multiples of the fundamental up to (2 * n + 1) * Start, so 21 with
    // Start 1 means n = 10, the number the field must show.
    w.DiagData.Hi.Start = 1;
    w.DiagData.Hi.End = 21;
    w.DiagData.Hi.Step = 2;
    SetFixedText(w.DiagData.Hi.Label, L"square wave");
    ModalDriver driver({[&](wxDialog& d) {
        EXPECT_EQ(wxString("Fourier options"), d.GetTitle());
        EXPECT_EQ(wxString("square wave"), XRCCTRL(d, "ID_FOUDESC", wxTextCtrl)->GetValue());
        EXPECT_DOUBLE_EQ(1, FieldValue(d, "ID_FOUTEXT"));
        EXPECT_EQ(wxString("10"), XRCCTRL(d, "ID_FOUOBW", wxTextCtrl)->GetValue());
        EXPECT_TRUE(XRCCTRL(d, "ID_SW32", wxRadioButton)->GetValue());
        qmtest::SaveScreenshot(d, "fourier");
        // Fundamental and pulse width.
        Retype(d, "ID_FOUTEXT", "50");
        // Switching the unit converts the number in the field: 50 becomes a pulse width of 0.01
        // and turns back into 50.
        ClickRadio(d, "ID_SW11");
        EXPECT_NEAR(0.01, FieldValue(d, "ID_FOUTEXT"), 1e-12);
        ClickRadio(d, "ID_SW10");
        EXPECT_NEAR(50, FieldValue(d, "ID_FOUTEXT"), 1e-9);
        // Number of harmonics and settle time.
        Retype(d, "ID_FOUTEXT", "100");
        // The settle time is 1 / (fundamental * harmonics): 1 / (100 * 10) = 0.001, and back from
        // 0.0005 it is 1 / (100 * 0.0005) = 20 harmonics.
        ClickRadio(d, "ID_SW21");
        EXPECT_NEAR(0.001, FieldValue(d, "ID_FOUOBW"), 1e-12);
        Retype(d, "ID_FOUOBW", "0.0005");
        ClickRadio(d, "ID_SW20");
        EXPECT_EQ(wxString("20"), XRCCTRL(d, "ID_FOUOBW", wxTextCtrl)->GetValue());
        ClickOn(ButtonOf(d, wxID_CANCEL));
    }});
    w.OnFourierDialog();
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(mine.messages.empty());
    EXPECT_EQ(HiParamRec::Disabled, w.DiagData.Hi.Mode) << "Cancel changes nothing";
    EXPECT_EQ(0, modified);
}

TEST_F(GraphDialogsTest, FourierOkSetsTheHelperVariableAndAdjustsTheOutput) {
    TQMGraphControl& w = Build();
    // The first two options rewrite the plot and the term, so both are kept here and put back
    // before each round.
    const PlotRec plotBefore = w.DiagData.Plot[0];
    const wxString termBefore(w.DiagData.PostProcTerm.c_str());
    const char* buttons[] = {"ID_SW30", "ID_SW31", "ID_SW32"};
    for (int option = 0; option < 3; ++option) {
        SCOPED_TRACE(option);
        w.DiagData.Plot[0] = plotBefore;
        SetFixedText(w.DiagData.PostProcTerm, termBefore.wc_str());
        // Starts from a fit in x, so a change to a fit in y can be seen, and so can its absence
        // for the third option.
        w.DiagData.AutoMode = AutoFitX;
        const int undo = w.UndoIndex;
        const int before = modified;
        ModalDriver driver({[&](wxDialog& d) {
            Retype(d, "ID_FOUTEXT", "50");
            Retype(d, "ID_FOUOBW", "7");
            Retype(d, "ID_FOUDESC", "harmonic");
            ClickRadio(d, buttons[option]);
            ClickOn(ButtonOf(d, wxID_OK));
        }});
        w.OnFourierDialog();
        EXPECT_TRUE(driver.Done());
        const HiParamRec& hi = w.DiagData.Hi;
        EXPECT_EQ(HiParamRec::FourierCounter, hi.Mode);
        EXPECT_DOUBLE_EQ(50, hi.Start);
        // The fundamental f is 50 and the step 2 * f = 100, which skips the even multiples. Seven
        // harmonics end at (2 * 7 + 1) * 50 = 750.
        EXPECT_DOUBLE_EQ(100, hi.Step);
        EXPECT_DOUBLE_EQ(750, hi.End) << "f, 3f, ... up to 15f";
        EXPECT_EQ(wxString("harmonic"), wxString(hi.Label.c_str()));
        EXPECT_EQ(undo + 1, w.UndoIndex);
        EXPECT_EQ(before + 1, modified);
        const PlotRec& plot = w.DiagData.Plot[0];
        // The third option sets the helper variable only; axes, term and fit mode must be as they
        // were before.
        if (option == 2) {
            EXPECT_EQ(plotBefore.XAxis.Skal[0].Max, plot.XAxis.Skal[0].Max);
            EXPECT_EQ(termBefore, wxString(w.DiagData.PostProcTerm.c_str()));
            EXPECT_EQ(AutoFitX, w.DiagData.AutoMode);
            continue;
        }
        // The x axis spans 0.75 / f to either side of zero: 0.75 / 50 = 0.015.
        EXPECT_DOUBLE_EQ(-0.015, plot.XAxis.Skal[0].Min);
        EXPECT_DOUBLE_EQ(0.015, plot.XAxis.Skal[0].Max);
        EXPECT_EQ(wxString("[s]"), wxString(plot.XAxis.Skal[0].Unit.c_str()));
        EXPECT_DOUBLE_EQ(-1.3, plot.YAxis.Skal[0].Min);
        EXPECT_DOUBLE_EQ(1.3, plot.YAxis.Skal[0].Max);
        EXPECT_EQ(wxString(option == 0 ? "Fourier summing-Values -1 to 1" : "Fourier summing-Values 0 to 1"),
                  wxString(plot.Title.c_str()));
        EXPECT_EQ(1, plot.Mode & 0x1);
        // The term scales the sum to the range named in the title, so it differs between the two
        // options.
        EXPECT_EQ(wxString(option == 0 ? "4\\pi*y" : "2\\pi*y+1\\2"), wxString(w.DiagData.PostProcTerm.c_str()));
        EXPECT_EQ(1, w.DiagData.PostProc);
        EXPECT_EQ(AutoFitY, w.DiagData.AutoMode);
        if (option == 0) {
            Shot();
            qmtest::SaveScreenshot(w, "fourier-window");
        }
    }
}

TEST_F(GraphDialogsTest, FourierBadHarmonicsAreCappedOrRefused) {
    TQMGraphControl& w = Build();
    // Text that is no number, a value too large for a double, a negative one and one above the
    // limit are all replaced by the maximum, with a message. 0.5 is refused, and 999999 is the
    // limit itself and passes silently.
    const struct {
        const char* text;
        bool capped;  // the maximum message and 999999 harmonics
        bool refused;
    } cases[] = {{"abc", true, false}, {"1e400", true, false}, {"-4", true, false},
                 {"2000000", true, false}, {"0.5", false, true}, {"999999", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        mine.messages.clear();
        // Mode starts as Disabled each time, so FourierCounter afterwards can only come from this
        // dialog.
        w.DiagData.Hi.Mode = HiParamRec::Disabled;
        const int undo = w.UndoIndex;
        const int before = modified;
        ModalDriver driver({[&](wxDialog& d) {
            XRCCTRL(d, "ID_FOUOBW", wxTextCtrl)->ChangeValue(c.text);
            ClickOn(ButtonOf(d, wxID_OK));
        }});
        w.OnFourierDialog();
        EXPECT_TRUE(driver.Done());
        std::vector<wxString> expected;
        if (c.capped) expected.push_back("Too many harmonics, set to maximum");
        if (c.refused) expected.push_back("Invalid values entered, operation cancelled.");
        EXPECT_EQ(expected, mine.messages);
        EXPECT_EQ(c.refused ? HiParamRec::Disabled : HiParamRec::FourierCounter, w.DiagData.Hi.Mode);
        EXPECT_EQ(c.refused ? undo : undo + 1, w.UndoIndex);
        EXPECT_EQ(c.refused ? before : before + 1, modified);
        // With n = 999999 the last multiple is 2 * 999999 + 1 = 1999999 times the fundamental,
        // whatever the fundamental is.
        if (c.capped) EXPECT_DOUBLE_EQ(999999 * 2 + 1, w.DiagData.Hi.End / w.DiagData.Hi.Start);
    }
}

// The names of the command's element children and of their element children, in order.
std::vector<std::string> ElementNames(const QMXmlNode& command) {
    std::vector<std::string> names;
    for (const QMXmlNode* c = command.GetChildren(); c; c = c->GetNext()) {
        // Skips nodes that are not elements, such as text between tags.
        if (c->GetType() != QMXmlElementNode) continue;
        names.push_back(wxString(c->GetName().c_str()).utf8_string());
        // The inner names get two blanks in front, so a list tells a child from a grandchild of
        // the same name.
        for (const QMXmlNode* g = c->GetChildren(); g; g = g->GetNext())
            if (g->GetType() == QMXmlElementNode)
                names.push_back("  " + wxString(g->GetName().c_str()).utf8_string());
    }
    return names;
}

TEST_F(GraphDialogsTest, RecordedGraphCommandsCarryTheirChange) {
    AddGraph(MakeCurve(L"line", 5, 0, 1, [](double x) { return x / 5; }, 0x008000));
    TQMGraphControl& w = Build();
    // Starts from empty recorders, so the macro holds only the two commands made below.
    ResetMacroRecorders();
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    recorder.StartRecording();
    {
        // OK without an edit is enough to record a command for the value table.
        ModalDriver table({[&](wxDialog& d) { ClickOn(ButtonOf(d, wxID_OK)); }});
        w.EditGraphProperties(false, true);
    }
    {
        ModalDriver properties({[&](wxDialog& d) {
            SetBox(d, "ID_GRAPHFETT", true);
            ClickOn(ButtonOf(d, wxID_OK));
        }});
        w.EditGraphProperties(false, false);
    }
    // The names are copied into strings while the recorder still holds the macro's nodes; the
    // reset further down comes only after the last use of root.
    std::vector<std::vector<std::string>> children;
    const QMXmlNode* root = recorder.Macro().GetRoot();
    ASSERT_NE(nullptr, root);
    for (const QMXmlNode* c = root->GetChildren(); c; c = c->GetNext())
        if (c->GetType() == QMXmlElementNode) children.push_back(ElementNames(*c));
    const std::vector<std::string> commands = RecordedCommands(recorder);
    ResetMacroRecorders();
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ("CMD_MODIFYGRAPH window=1 allgraphs=0", commands[0]);
    EXPECT_EQ("CMD_MODIFYGRAPH window=1 allgraphs=0", commands[1]);
    // All points after the value table; only the changed option after the properties.
    const std::vector<std::string> allPoints = {"Points", "XValuesBase64", "YValuesBase64"};
    for (const std::string& name : allPoints)
        EXPECT_NE(children[0].end(), std::find(children[0].begin(), children[0].end(), name)) << name;
    // The whole list is compared, so a properties command that also carried the points would fail.
    EXPECT_EQ(std::vector<std::string>{"Options"}, children[1]);
}

TEST_F(GraphDialogsTest, ColourAndLegendFontComeFromTheirDialogs) {
    AddGraph(MakeCurve(L"line", 5, 0, 1, [](double x) { return x / 5; }, 0x008000));
    TQMGraphControl& w = Build();
    int asked = 0;
    ModalDriver driver({[&](wxDialog& d) {
        // Registered last, so asked first: the toolkit's colour and font dialogs are answered
        // without being shown. The GTK colour dialog reports what its chooser holds, which is
        // the colour it was offered.
        ModalAnswer answer([&](wxDialog* chooser) {
            ++asked;
            if (auto* colour = dynamic_cast<wxColourDialog*>(chooser)) {
                EXPECT_EQ(wxString("Graph color"), colour->GetTitle());
                // The stored colour 0x008000 is plain green of strength 0x80, so red and blue are
                // 0.
                EXPECT_EQ(wxColour(0, 0x80, 0), colour->GetColourData().GetColour());
            } else if (auto* font = dynamic_cast<wxFontDialog*>(chooser)) {
                EXPECT_EQ(wxString("Legend"), font->GetTitle());
                // Puts the choice where a user's pick would end up, for the caller to read after
                // OK.
                font->GetFontData().SetChosenFont(wxFont(wxFontInfo(16).FaceName("Liberation Sans")));
            }
            return int(wxID_OK);
        });
        ClickOn(ButtonOf(d, XRCID("IDRETRY")));
        ClickOn(ButtonOf(d, XRCID("IDIGNORE")));
        ClickOn(ButtonOf(d, wxID_OK));
    }});
    w.EditGraphProperties(false, false);
    EXPECT_TRUE(driver.Done());
    // Both buttons must have asked exactly once; a dialog that never opened would leave the colour
    // check below true all the same.
    EXPECT_EQ(2, asked);
    EXPECT_EQ(0x008000u, GraphAt(0).Color);
    EXPECT_EQ(wxString("Liberation Sans"), wxString(w.DiagData.FontLegend.FaceName.c_str()));
    EXPECT_EQ(16, w.DiagData.FontLegend.Size);
    EXPECT_EQ(1, modified);
}

TEST_F(GraphDialogsTest, FourierWithTheSecondDiagramSelectedKeepsTheFirstDiagramsOtherScales) {
    stored.Plot[1].Conversion = 0;
    // The third y scale gets different limits in each diagram, so copying one diagram's plot over
    // the other's would show.
    stored.Plot[0].YAxis.Skal[2].Min = -7;
    stored.Plot[0].YAxis.Skal[2].Max = 7;
    stored.Plot[1].YAxis.Skal[2].Min = -100;
    stored.Plot[1].YAxis.Skal[2].Max = 100;
    TQMGraphControl& w = Build(wxSize(354, 500));
    // Index 1 is the second diagram; the Fourier output is still expected in the first.
    w.SetSelectedDiagram(1, false);
    ModalDriver driver({[&](wxDialog& d) {
        ClickRadio(d, "ID_SW31");
        ClickOn(ButtonOf(d, wxID_OK));
    }});
    w.OnFourierDialog();
    EXPECT_TRUE(driver.Done());
    const PlotRec& first = w.DiagData.Plot[0];
    EXPECT_DOUBLE_EQ(-7, first.YAxis.Skal[2].Min);
    EXPECT_DOUBLE_EQ(7, first.YAxis.Skal[2].Max);
    // With the default fundamental of 1 the axis starts at -0.75 / 1.
    EXPECT_DOUBLE_EQ(-0.75, first.XAxis.Skal[0].Min) << "fundamental 1";
    EXPECT_EQ(wxString("Fourier summing-Values 0 to 1"), wxString(first.Title.c_str()));
    EXPECT_DOUBLE_EQ(-100, w.DiagData.Plot[1].YAxis.Skal[2].Min) << "the second diagram is left alone";
}

}  // namespace

namespace {

// A table of many points opens with every row in the editor: the first and the last rows read
// as the graph's text has them, and the caret reaches the end; the table copies as text.
TEST_F(GraphDialogsTest, ValueTableOfALargeGraphShowsBothEnds) {
    // At a step of 1e-5 the x values run from -1 to 0.99999.
    constexpr unsigned Points = 200000;
    AddGraph(MakeCurve(L"large", Points, -1, 1e-5, [](double x) { return std::sin(x) * 1e3; }, 0x0000C0));
    TQMGraphControl& w = Build();
    ZTPStr text;
    // The expected text is exported from the same graph and in the number format the dialog uses,
    // so both texts can be compared character by character.
    w.DiagData.Graphs.LoadCurrent();
    w.DiagData.Graphs.ExportText(nullptr, &text, false, false, false, GetDiagramServices().NumberFormat() == 0);
    const wxString expected(text.c_str());
    const wxString firstRow = expected.BeforeFirst('\r');
    // The line break at the end is stripped first; with it, AfterLast would return an empty text.
    const wxString lastRow = expected.Strip(wxString::trailing).AfterLast('\n');
    wxString shown, copiedText;
    // Starts as true, so the false expected below can only come from the clipboard's answer.
    bool copiedPicture = true;
    ModalDriver driver({[&](wxDialog& d) {
        TQMEdit& editor = EditorOf(d);
        shown = editor.GetPlainText();
        qmtest::UiDriver ui;
        ui.Click(editor, wxPoint(editor.GetClientSize().x / 2, editor.GetClientSize().y / 2));
        ui.Key(WXK_END, wxMOD_CONTROL);
        qmtest::Settle();
        qmtest::SaveScreenshot(d, "end");
        ClickOn(ButtonOf(d, wxID_NO));
        // Read inside the dialog, right after the No button, which copies the table here.
        ClipboardState::Get().OwnText(copiedText);
        copiedPicture = ClipboardState::Get().Offers(wxDF_BITMAP);
        ClickOn(ButtonOf(d, wxID_CANCEL));
    }});
    w.EditGraphProperties(false, true);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(shown.StartsWith(firstRow + "\r\n")) << firstRow;
    EXPECT_TRUE(shown.Strip(wxString::trailing).EndsWith("\n" + lastRow)) << lastRow;
    EXPECT_EQ(expected.Strip(wxString::trailing).Freq('\n'), shown.Strip(wxString::trailing).Freq('\n'));
    // 200000 rows need at least 199999 line breaks, whether or not the last row ends with one.
    EXPECT_GE(shown.Freq('\n'), static_cast<int>(Points) - 1);
    // Filled piece by piece, the editor holds the text as it came, every row.
    EXPECT_TRUE(expected.Strip(wxString::trailing) == shown.Strip(wxString::trailing));
    // Its Copy button offers the whole table as text, and no picture a bitmap could not hold.
    EXPECT_TRUE(copiedText.StartsWith(firstRow)) << firstRow;
    EXPECT_EQ(expected.Strip(wxString::trailing).Freq('\n'), copiedText.Strip(wxString::trailing).Freq('\n'));
    EXPECT_FALSE(copiedPicture);
}

// A table that takes longer than the progress show delay shows its progress; Cancel there ends
// it before the table opens, and the graph keeps its points.
TEST_F(GraphDialogsTest, ValueTableOfALargeGraphShowsItsProgressWhoseCancelEndsIt) {
    constexpr unsigned Points = 200000;
    AddGraph(MakeCurve(L"large", Points, -1, 1e-5, [](double x) { return x * 2; }, 0x0000C0));
    TQMGraphControl& w = Build();
    // Without a delay the progress appears however fast the table is filled.
    ProgressShowDelay::Set(std::chrono::milliseconds(0));
    bool clicked = false;
    wxString message;
    wxTimer timer;
    // EditValueTable blocks the test, so the timer looks for the progress dialog while events are
    // handled during the filling and clicks its Cancel button.
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* top : wxTopLevelWindows) {
            auto* progress = dynamic_cast<FrontProgressDialog*>(top);
            wxWindow* cancel = progress ? progress->FindWindow(wxID_CANCEL) : nullptr;
            // Clicks only once, and only when the dialog is on screen, because the pointer needs a
            // visible button to hit.
            if (clicked || !cancel || !progress->IsShownOnScreen()) continue;
            clicked = true;
            message = progress->GetMessage();
            qmtest::SaveScreenshot(*progress, "progress");
            wxUIActionSimulator sim;
            // Five pixels in from the button's corner lies inside it.
            sim.MouseMove(cancel->GetScreenRect().GetPosition() + wxPoint(5, 5));
            sim.MouseClick();
        }
    });
    timer.Start(50);
    // Answers the table in case it opens after all, so the test fails on the count below and does
    // not wait for ever.
    ModalDriver driver({[&](wxDialog& d) { ClickOn(ButtonOf(d, wxID_CANCEL)); }});
    const int result = w.EditValueTable(L"large", false);
    timer.Stop();
    // The default delay returns before the first ASSERT, which could otherwise leave later tests
    // with a delay of zero.
    ProgressShowDelay::Set(ProgressShowDelay::Default);
    ASSERT_TRUE(clicked) << "no progress showed";
    EXPECT_EQ(wxString("Modify data points - large"), message);
    EXPECT_EQ(0, driver.shown) << "the table opened after Cancel";
    EXPECT_EQ(wxID_CANCEL, result);
    EXPECT_EQ(Points, GraphAt(0).PointCount);
    // Top-level windows are destroyed with a delay in wxWidgets, so pending events are handled
    // before the search for a leftover progress dialog.
    qmtest::Settle();
    for (wxWindow* top : wxTopLevelWindows) EXPECT_FALSE(dynamic_cast<FrontProgressDialog*>(top)) << "the progress stayed";
}

}  // namespace
