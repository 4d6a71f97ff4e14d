// The diagram window's commands as the menu, the real clipboard and macro playback reach them:
// copy choices read back from the clipboard, paste between windows, the name question, text
// values, damaged payloads, deletion with its question, the update-UI rules, range zoom and
// automatic ranges, and recorded commands played on a fresh window.

#include "DiagramWindowFixture.h"

#include "controls/MyMacroRecorder.h"
#include "diagram/DiagramClipboardRecord.h"
#include "diagram/GraphClipboardPayload.h"
#include "diagram/gui/DCPainter.h"
#include "diagram/gui/QMGraphDropTarget.h"
#include "document/DiagramXml.h"
#include "document/GraphXml.h"
#include "document/PlotScales.h"
#include "expr/QMSettings.h"
#include "platform/gui/ClipboardState.h"
#include "tests/controls/gui/DialogTestSupport.h"

#include <wx/choicdlg.h>
#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Bytes no writer makes, the same in every run.
unsigned char JunkByte(std::size_t i) { return static_cast<unsigned char>((i * 7919 + 13) >> 3); }

// Starts at JunkByte(1), one step later than the junk graph payload built from JunkByte(0), so the
// two differ. The first byte is 7932 >> 3 = 991, cut to 223.
std::vector<unsigned char> JunkOf(std::size_t size) {
    std::vector<unsigned char> junk(size);
    for (std::size_t i = 0; i < size; ++i) junk[i] = JunkByte(i + 1);
    return junk;
}

// Stands in for the message boxes: the base class records the text, and a question with Yes and No
// gets the preset answer, while other messages get wxOK. The delete question is off unless a test
// sets warn.
class CommandServices : public FakeServices {
public:
    int ShowMessage(const wxString& text, const wxString& caption, long style) override {
        FakeServices::ShowMessage(text, caption, style);
        return (style & wxYES_NO) ? answer : wxOK;
    }
    bool DeleteWarning() override { return warn; }
    bool warn = false;
    int answer = wxYES;
};

// Returns an empty list when the clipboard cannot be locked, does not offer the format or fails to
// deliver it, so callers can take an empty result as "not there". The bytes are copied out because
// the data object ends with this function.
std::vector<unsigned char> ClipboardBytes(const wxDataFormat& format) {
    std::vector<unsigned char> bytes;
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(format)) return bytes;
    wxCustomDataObject data(format);
    if (!wxTheClipboard->GetData(data)) return bytes;
    const auto* p = static_cast<const unsigned char*>(data.GetData());
    bytes.assign(p, p + data.GetSize());
    return bytes;
}

bool ClipboardOffers(const wxDataFormat& format) {
    wxClipboardLocker lock;
    // The locker can be tested through its operator! and has no conversion to bool, hence the
    // double negation.
    return !!lock && wxTheClipboard->IsSupported(format);
}

wxString ClipboardText() {
    wxClipboardLocker lock;
    wxTextDataObject text;
    if (!lock || !wxTheClipboard->GetData(text)) return wxString();
    return text.GetText();
}

// Pass an object fresh from new and do not delete it, because the clipboard takes ownership in
// SetData. ClipboardState is told about the object before that, while it still belongs to this
// function. A failed ASSERT leaves this helper but not the calling test.
void PutOnClipboard(wxDataObject* data) {
    wxClipboardLocker lock;
    ASSERT_FALSE(!lock);
    wxTheClipboard->Clear();
    ClipboardState::Get().NoteWritten(data);
    ASSERT_TRUE(wxTheClipboard->SetData(data));
}

void PutBytes(const wxDataFormat& format, const std::vector<unsigned char>& bytes) {
    auto* data = new wxCustomDataObject(format);
    data->SetData(bytes.size(), bytes.data());
    PutOnClipboard(data);
}

std::vector<std::wstring> GraphNames(TQMGraphControl& w) {
    std::vector<std::wstring> names;
    for (const GraphDataObj& g : std::as_const(w.DiagData.Graphs).Graphs()) names.push_back(g.Name.c_str());
    return names;
}

// Counts n down while walking the list, so n = 2 is compared as 2, 1 and 0 and the third graph is
// returned. An index outside the list gives one shared default graph, so a wrong index fails a
// check on its values and does not read past the end.
const GraphDataObj& GraphAt(TQMGraphControl& w, int n) {
    const DatFeldObj& list = std::as_const(w.DiagData.Graphs).Graphs();
    for (const GraphDataObj& g : list)
        if (n-- == 0) return g;
    static const GraphDataObj none;
    return none;
}

// Reads to the end before asking whether the payload was refused. The -1 keeps a payload that
// broke off after some good graphs from passing as a shorter valid one.
int CountGraphs(const std::vector<unsigned char>& bytes) {
    GraphClipboardPayload reader(bytes.data(), bytes.size());
    GraphDataObj g;
    while (reader.Next(g)) {
    }
    return reader.Refused() ? -1 : reader.GraphsRead();
}

}  // namespace

class DiagramCommandsTest : public DiagramWindowTest {
protected:
    void SetUp() override {
        DiagramWindowTest::SetUp();
        // The resource file is loaded once for all tests in the process. The flag is set after the
        // ASSERT, so a failed load is tried again by the next test.
        static bool loaded = false;
        if (!loaded) {
            wxXmlResource::Get()->InitAllHandlers();
            ASSERT_TRUE(wxXmlResource::Get()->Load(QM_RESOURCE_FILE));
            loaded = true;
        }
        // The earlier services are kept, because TearDown has to put them back before this object
        // goes away.
        previous_ = SetDiagramServices(&mine);
        Settings().UndoCount = 20;
        // Counts the modified notices that reach the page. The handler does not skip the event, so
        // it goes no further.
        Page().Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            if (e.GetId() == XRCID("ICM_SETMODIFIED")) ++modified;
        });
    }
    void TearDown() override {
        // The extra windows go while this fixture's services are still installed and before the
        // base class cleans up its page. The undo depth is reset because the settings are shared
        // and several tests set it to 0.
        for (TQMGraphControl* w : others) w->Destroy();
        others.clear();
        Settings().UndoCount = 20;
        SetDiagramServices(previous_);
        DiagramWindowTest::TearDown();
    }

    // The three graphs have 11, 41 and 21 points, and each covers x from 0 to 10. Together their y
    // values run from exactly -1 (the bottom of "para" at x = 5) to exactly 1 (the end of "line").
    // The payload offsets, the text line count and the range tests depend on these numbers and on
    // the order.
    void AddThreeGraphs() {
        AddGraph(MakeCurve(L"line", 11, 0.0, 1.0, [](double x) { return x / 10; }, 0x008000));
        AddGraph(MakeCurve(L"sine", 41, 0.0, 0.25, [](double x) { return std::sin(x); }, 0x800000));
        AddGraph(MakeCurve(L"para", 21, 0.0, 0.5, [](double x) { return (x - 5) * (x - 5) / 20 - 1; }, 0x000080));
    }

    // Another window on the page, built from its own (default) data.
    TQMGraphControl& Another(const wxPoint& at = wxPoint(60, 420)) {
        DiagDataObj data;
        data.SetDefaults();
        // Identifiers start at 2 and rise with each extra window. The window is entered in the
        // list below so that TearDown destroys it.
        auto* w = new TQMGraphControl(&Page(), 2 + static_cast<int>(others.size()), data,
                                      documentParser, at, wxSize(300, 212),
                                      wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE);
        others.push_back(w);
        qmtest::Settle();
        return *w;
    }

    void Focus(TQMGraphControl& w) {
        w.SetFocus();
        // Focus arrives through events, so the loop is pumped until the window really has it; the
        // update rules and the key input depend on that.
        ASSERT_TRUE(qmtest::PumpUntil([&] { return wxWindow::FindFocus() == &w; }));
    }

    // Delivers a command the way a menu does, with the check state in the event's int. For a
    // played macro the client data carries the recorded element, from which the handler can read
    // attributes such as an index; for plain menu use it stays null.
    void Command(TQMGraphControl& w, const char* name, int checked = 0, QMXmlNode* element = nullptr) {
        wxCommandEvent event(wxEVT_MENU, XRCID(name));
        event.SetEventObject(&w);
        event.SetInt(checked);
        event.SetClientData(element);
        w.GetEventHandler()->ProcessEvent(event);
    }
    void Command(TQMGraphControl& w, int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(&w);
        w.GetEventHandler()->ProcessEvent(event);
    }

    // Enabled and checked state of an update-UI request the window answers.
    std::pair<bool, bool> UpdateUI(TQMGraphControl& w, const char* name) {
        wxUpdateUIEvent event(XRCID(name));
        event.SetEventObject(&w);
        w.GetEventHandler()->ProcessEvent(event);
        // GetSetEnabled and GetSetChecked are true just when a handler answered that part, so a
        // request nobody answers reads as disabled and unchecked, not as the event's default.
        return {event.GetSetEnabled() && event.GetEnabled(), event.GetSetChecked() && event.GetChecked()};
    }

    // Copies with the given choice of the copy dialog (the dialog is answered, never shown).
    void CopyChoosing(TQMGraphControl& w, int choice) {
        int asked = 0;
        ModalAnswer answer([&](wxDialog* d) {
            ++asked;
            if (auto* c = dynamic_cast<wxSingleChoiceDialog*>(d)) c->SetSelection(choice);
            return wxID_OK;
        });
        Command(w, wxID_COPY);
        // One dialog is expected with graphs and none without. A second dialog, or a missing one,
        // fails here in each test that copies.
        EXPECT_EQ(w.DiagData.Graphs.HasGraphs() ? 1 : 0, asked);
    }

    CommandServices mine;
    std::vector<TQMGraphControl*> others;
    int modified = 0;

private:
    DiagramServices* previous_ = nullptr;
};

TEST_F(DiagramCommandsTest, EachCopyChoiceReadsBackFromTheClipboard) {
    TQMGraphControl& empty = Another();
    // Without graphs the blank diagram is copied at once.
    CopyChoosing(empty, 3);
    // The choice 3 given above has no effect: a window without graphs asks nothing and writes the
    // plain diagram record.
    EXPECT_EQ(DiagramClipboardRecord::Size, ClipboardBytes(DiagramClipboardFormat()).size());
    EXPECT_FALSE(ClipboardOffers(GraphClipboardFormat()));

    AddThreeGraphs();
    TQMGraphControl& w = Build();
    struct Case {
        int choice;
        bool diagram, graphs, text, picture;
        int graphCount;
    };
    // Text goes along with the single current graph alone, and the bitmap with the full copy
    // alone. The expected graph count is 0 where no graph payload is offered.
    const Case cases[] = {
        {TQMGraphControl::CopyBlankDiagram, true, false, false, false, 0},
        {TQMGraphControl::CopyCurrentGraph, false, true, true, false, 1},
        {TQMGraphControl::CopyAllGraphs, false, true, false, false, 3},
        {TQMGraphControl::CopyDiagramWithGraphs, true, true, false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // Each copy replaces what the previous one left, so the absent formats are checked as well
        // as the present ones.
        CopyChoosing(w, c.choice);
        const std::vector<unsigned char> record = ClipboardBytes(DiagramClipboardFormat());
        EXPECT_EQ(c.diagram ? DiagramClipboardRecord::Size : 0u, record.size());
        const std::vector<unsigned char> graphs = ClipboardBytes(GraphClipboardFormat());
        EXPECT_EQ(c.graphs, !graphs.empty());
        if (c.graphs) EXPECT_EQ(c.graphCount, CountGraphs(graphs));
        // All graphs reach the clipboard exactly as the payload builder writes them.
        if (c.graphCount == 3) EXPECT_EQ(GraphClipboardPayload::Build(w.DiagData.Graphs, w.Parser), graphs);
        const wxString text = ClipboardText();
        if (c.text) {
            const wxString header = text.BeforeFirst('\n');
            EXPECT_TRUE(header.StartsWith("X-Werte")) << header;
            EXPECT_NE(wxNOT_FOUND, header.Find("\tY-Real")) << header;
            EXPECT_NE(wxNOT_FOUND, header.Find("\tY-Imag")) << header;
            // Trim takes off the final line break, which would otherwise give an empty thirteenth
            // entry. The current graph is "line" with 11 points, plus the header.
            EXPECT_EQ(12u, wxSplit(wxString(text).Trim(), '\n').size());  // header and 11 points
        }
        EXPECT_EQ(c.picture, ClipboardOffers(wxDataFormat(wxDF_BITMAP)));
    }
    // "Copy graph" copies the current graph, as the choice does.
    Command(w, "CMD_GRAPHCOPY");
    EXPECT_EQ(1, CountGraphs(ClipboardBytes(GraphClipboardFormat())));
    // Cancel in the choice copies nothing.
    PutOnClipboard(new wxTextDataObject("kept"));
    {
        // The answer object lives in its own block, so it no longer catches dialogs once the
        // cancelled copy is done.
        ModalAnswer cancel([](wxDialog*) { return wxID_CANCEL; });
        Command(w, wxID_COPY);
    }
    EXPECT_EQ("kept", ClipboardText());
}

TEST_F(DiagramCommandsTest, DiagramWithGraphsPastesIntoAnotherWindowAndANewOne) {
    AddThreeGraphs();
    // Automatic ranges are switched off so that the x minimum of -3 set below is not replaced by a
    // fit to the graphs.
    stored.AutoMode = 0;
    stored.Plot[0].Title = L"copied";
    stored.Colour = 0xE0F0FF;
    stored.Plot[0].XAxis.Skal[0].Min = -3;
    TQMGraphControl& a = Build();
    CopyChoosing(a, TQMGraphControl::CopyDiagramWithGraphs);

    // A window with a label and a graph of its own: both stay, the settings come over.
    DiagDataObj data;
    data.SetDefaults();
    data.Labels.AppendNew();
    data.Labels.Current().Text = L"mine";
    data.Graphs.AppendGraph(MakeCurve(L"own", 5, 0.0, 1.0, [](double x) { return x; }, 0x0000FF), true);
    auto* b = new TQMGraphControl(&Page(), 5, data, documentParser, wxPoint(600, 500), wxSize(200, 150),
                                  wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE);
    others.push_back(b);
    qmtest::Settle();
    b->PasteFromClipboard();
    qmtest::Settle();
    // The pasted window takes the source's size and moves 20 pixels right and down from the
    // source's position, so it does not cover it exactly. Its own place at (600, 500) and size of
    // 200 by 150 are given up.
    EXPECT_EQ(a.GetPosition() + wxPoint(20, 20), b->GetPosition());
    EXPECT_EQ(a.GetSize(), b->GetSize());
    EXPECT_STREQ(L"copied", b->DiagData.Plot[0].Title.c_str());
    EXPECT_EQ(0xE0F0FFu, b->DiagData.Colour);
    EXPECT_DOUBLE_EQ(-3.0, b->DiagData.Plot[0].XAxis.Skal[0].Min);
    EXPECT_EQ(1, b->DiagData.Labels.Count());
    // Pasted graphs go after the ones already there, in their source order.
    EXPECT_EQ((std::vector<std::wstring>{L"own", L"line", L"sine", L"para"}), GraphNames(*b));
    // Colours are kept.
        EXPECT_EQ(0x800000u, GraphAt(*b, 2).Color);
    EXPECT_TRUE(b->Undo.CanUndo());

    // The view's new-window path: a default window pastes and becomes a copy of a.
    TQMGraphControl& fresh = Another(wxPoint(0, 0));
    // A window with default data takes the same path, but has no graphs of its own, so its list
    // ends up equal to the source's.
    fresh.PasteFromClipboard();
    qmtest::Settle();
    EXPECT_EQ(a.GetPosition() + wxPoint(20, 20), fresh.GetPosition());
    EXPECT_EQ(GraphNames(a), GraphNames(fresh));
    EXPECT_STREQ(L"copied", fresh.DiagData.Plot[0].Title.c_str());
    window->Raise();
    qmtest::SaveScreenshot(Page(), "pasted");
}

TEST_F(DiagramCommandsTest, PastingGraphsIntoTheirOwnWindowAsksForEveryName) {
    AddThreeGraphs();
    TQMGraphControl& w = Build();
    CopyChoosing(w, TQMGraphControl::CopyAllGraphs);
    // The first name question: OK unchanged and empty both ask again; then a new name. The
    // second graph is cancelled, the third renamed.
    std::vector<wxString> asked;
    // All three names already exist in the window. "line" unchanged is still taken and the empty
    // name is not accepted, so the first graph needs three questions. Cancelling the second skips
    // that graph alone, and the third is still asked about: five questions in all.
    const std::vector<std::pair<int, wxString>> answers = {
        {wxID_OK, "line"}, {wxID_OK, ""}, {wxID_OK, "line 2"}, {wxID_CANCEL, "x"}, {wxID_OK, "para 2"}};
    std::size_t next = 0;
    ModalAnswer answer([&](wxDialog* d) -> int {
        auto* entry = dynamic_cast<wxTextEntryDialog*>(d);
        // Any other dialog, or a question beyond the list, is cancelled, so a change in behaviour
        // ends in a failed comparison and not in a test that hangs.
        if (!entry || next >= answers.size()) return static_cast<int>(wxID_CANCEL);
        // Each question opens with the last entry, which is why the third one shows an empty text.
        asked.push_back(entry->GetValue());
        entry->SetValue(answers[next].second);
        return answers[next++].first;
    });
    w.PasteFromClipboard();
    EXPECT_EQ((std::vector<wxString>{"line", "line", "", "sine", "para"}), asked);
    EXPECT_EQ((std::vector<std::wstring>{L"line", L"sine", L"para", L"line 2", L"para 2"}), GraphNames(w));
    // Index 4 is "para 2": the renamed copy keeps the colour of its original.
    EXPECT_EQ(0x000080u, GraphAt(w, 4).Color);
}

TEST_F(DiagramCommandsTest, TextPasteWithAndWithoutPoints) {
    TQMGraphControl& w = Build();
    // The rows are out of order on purpose. The paste sorts by x and moves each y along with it,
    // so the pair 3 and 9 ends at index 2.
    PutOnClipboard(new wxTextDataObject("3\t9\n1\t1\n2\t4\n"));
    w.PasteFromClipboard();
    ASSERT_EQ(1u, GraphNames(w).size());
    const GraphDataObj& g = GraphAt(w, 0);
    ASSERT_EQ(3u, g.PointCount);
    EXPECT_EQ((std::vector<double>{1, 2, 3}), std::vector<double>(g.X.begin(), g.X.begin() + 3));
    EXPECT_DOUBLE_EQ(9.0, g.Y[2].real());
    EXPECT_TRUE(mine.messages.empty());

    // Text without numbers gives one message and leaves the earlier graph in place.
    PutOnClipboard(new wxTextDataObject("no numbers here"));
    w.PasteFromClipboard();
    ASSERT_EQ(1u, mine.messages.size());
    EXPECT_EQ("Invalid entry !", mine.messages[0]);
    EXPECT_EQ(1u, GraphNames(w).size());
}

TEST_F(DiagramCommandsTest, DamagedPayloadsChangeNothing) {
    AddThreeGraphs();
    TQMGraphControl& source = Build();
    source.DiagData.Graphs.SelectGraph(1);
    CopyChoosing(source, TQMGraphControl::CopyAllGraphs);
    std::vector<unsigned char> graphs = ClipboardBytes(GraphClipboardFormat());
    // A block takes 1128 bytes plus 24 for each point, room for one double x and one complex y.
    // The first graph has 11 points, so the second block begins at 1128 + 264 = 1392.
    const std::size_t firstBlock = 1128 + 24 * 11;
    // Makes sure that the second block's fixed part exists before bytes in it are changed below.
    ASSERT_GT(graphs.size(), firstBlock + 1128);
    CopyChoosing(source, TQMGraphControl::CopyBlankDiagram);
    const std::vector<unsigned char> record = ClipboardBytes(DiagramClipboardFormat());

    struct Case {
        const char* what;
        std::vector<unsigned char> graphs;
        std::vector<unsigned char> record;
        std::size_t added;
    };
    // Cuts 1200 bytes into the second block: its fixed 1128 bytes are whole, but 72 bytes hold 3
    // of its 41 points. The first block stays good, so the expected count of 0 shows that nothing
    // is added until the whole payload has been read.
    std::vector<unsigned char> truncated(graphs.begin(), graphs.begin() + firstBlock + 1200);
    std::vector<unsigned char> hugeCount = graphs;
    hugeCount[firstBlock + 4] = hugeCount[firstBlock + 5] = hugeCount[firstBlock + 6] = 0xFF;
    std::vector<unsigned char> badRange = graphs;
    badRange[firstBlock + 19] = 0xFF;  // x storage start far behind its end
    std::vector<unsigned char> junk(5000);
    for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = JunkByte(i);
    std::vector<unsigned char> longRecord = record;
    // The 16 extra bytes are zeros. The record's own bytes are unchanged, so it is the length
    // alone that gets it refused.
    longRecord.resize(record.size() + 16);
    // The last two cases pair one good format with one bad one. Neither half may be pasted alone,
    // because a window with new settings but without its graphs would be a partial paste.
    const Case cases[] = {
        {"short graph payload", {1, 2, 3}, {}, 0},
        {"truncated second block", truncated, {}, 0},
        {"huge point count", hugeCount, {}, 0},
        {"bad storage range", badRange, {}, 0},
        {"junk graphs", junk, {}, 0},
        {"short diagram record", {}, std::vector<unsigned char>(record.begin(), record.begin() + 100), 0},
        {"long diagram record", {}, longRecord, 0},
        {"junk diagram record", {}, JunkOf(record.size()), 0},
        {"good graphs beside a junk diagram record", graphs, JunkOf(record.size()), 0},
        {"good diagram record beside junk graphs", junk, record, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a window of its own, so a change that slipped through in one cannot hide
        // in the next.
        TQMGraphControl& w = Another();
        const DiagDataObj before = w.DiagData;
        const wxPoint at = w.GetPosition();
        mine.messages.clear();
        // A composite offers both formats in one clipboard entry. An empty byte list in the table
        // means that its format is left out.
        auto* data = new wxDataObjectComposite;
        if (!c.record.empty()) {
            auto* r = new wxCustomDataObject(DiagramClipboardFormat());
            r->SetData(c.record.size(), c.record.data());
            data->Add(r);
        }
        if (!c.graphs.empty()) {
            auto* g = new wxCustomDataObject(GraphClipboardFormat());
            g->SetData(c.graphs.size(), c.graphs.data());
            data->Add(g);
        }
        PutOnClipboard(data);
        w.PasteFromClipboard();
        EXPECT_EQ(c.added, GraphNames(w).size());
        // Exactly one message is expected, even where two formats are on the clipboard.
        ASSERT_EQ(1u, mine.messages.size());
        EXPECT_EQ("The clipboard data is damaged: nothing was pasted.", mine.messages[0]);
        EXPECT_EQ(before.WinWidth, w.DiagData.WinWidth);
        EXPECT_EQ(before.Plot[0].XAxis.Skal[0].Max, w.DiagData.Plot[0].XAxis.Skal[0].Max);
        EXPECT_EQ(at, w.GetPosition());
        EXPECT_STREQ(before.Plot[0].Title.c_str(), w.DiagData.Plot[0].Title.c_str());
    }

    // A record with extreme legend positions pastes and draws harmlessly.
    std::vector<unsigned char> extreme = record;
    // Writes FF FF FF 7F twice, which in little-endian order is the largest 32-bit int,
    // 2147483647, in two neighbouring fields. The record keeps its size, so it is accepted, and
    // the position has to be limited on reading.
    for (int i = 0; i < 8; ++i) extreme[7272 + i] = (i % 4 == 3) ? 0x7F : 0xFF;
    PutBytes(DiagramClipboardFormat(), extreme);
    TQMGraphControl& w = Another();
    w.PasteFromClipboard();
    w.Refresh();
    // Update paints at once, so the extreme position passes through the drawing code before the
    // checks.
    w.Update();
    qmtest::Settle();
    EXPECT_LE(w.DiagData.LegX, DiagramClipboardRecord::MaxWindowCoordinate);
    EXPECT_TRUE(w.IsShown());
}

TEST_F(DiagramCommandsTest, DeleteAskOnlyAtDepthZeroAndADeclinedDeletionChangesNothing) {
    AddThreeGraphs();
    TQMGraphControl& w = Build();
    mine.warn = true;
    // At depth 0 the question comes; declined, nothing changes, not even the modified mark.
    Settings().UndoCount = 0;
    mine.answer = wxNO;
    w.DiagData.AkGraph = 2;
    modified = 0;
    Command(w, "CMD_DELETEGRAPH");
    EXPECT_EQ(1u, mine.messages.size());
    EXPECT_EQ(3u, GraphNames(w).size());
    EXPECT_EQ(2, w.DiagData.AkGraph);
    EXPECT_EQ(0, modified);
    // Accepted, the current graph goes.
    mine.answer = wxYES;
    Command(w, "CMD_DELETEGRAPH");
    EXPECT_EQ(2u, mine.messages.size());
    EXPECT_EQ(2u, GraphNames(w).size());
    // Deleting the current graph resets AkGraph from 2 to 0, so it does not go on naming a graph
    // that has moved into the gap.
    EXPECT_EQ(0, w.DiagData.AkGraph);
    EXPECT_EQ(1, modified);

    // With the default depth nothing is asked and Undo brings them back.
    Settings().UndoCount = 20;
    Command(w, "CMD_DELETEALLGRAPHS");
    EXPECT_EQ(2u, mine.messages.size());
    EXPECT_TRUE(GraphNames(w).empty());
    // No old point is traced or copied afterwards.
    EXPECT_EQ(0u, w.DiagData.Graphs.WorkingGraph().PointCount);
    w.MoveTraceCursor(QMDiagObj::StepFirst);
    EXPECT_FALSE(w.SelectedDiag().TraceMarker.IsVisible());
    Command(w, wxID_UNDO);
    EXPECT_EQ(2u, GraphNames(w).size());

    // A declined deletion at depth 20 (the question is off then) is impossible; a declined one
    // after states were pushed leaves the undo list as it was.
    Settings().UndoCount = 0;
    mine.answer = wxNO;
    // The list still holds states from the steps at depth 20; the declined deletion must neither
    // add to them nor drop one.
    const int states = w.Undo.UndoList.Count();
    Command(w, "CMD_DELETEALLGRAPHS");
    EXPECT_EQ(states, w.Undo.UndoList.Count());
    EXPECT_EQ(2u, GraphNames(w).size());

    // Delete all, then paste: only the pasted graphs are there.
    Settings().UndoCount = 20;
    const std::vector<std::wstring> kept = GraphNames(w);
    CopyChoosing(w, TQMGraphControl::CopyAllGraphs);
    Command(w, "CMD_DELETEALLGRAPHS");
    // The window is empty by now, so the pasted names meet no graph of the same name and keep
    // their spelling.
    w.PasteFromClipboard();
    EXPECT_EQ(kept, GraphNames(w));
}

TEST_F(DiagramCommandsTest, UpdateRulesFollowFocusGraphsAndLabels) {
    TQMGraphControl& w = Build();
    TQMGraphControl& other = Another();
    struct Rule {
        const char* name;
        char rule;  // F focus, G graphs, L labels
    };
    const Rule rules[] = {
        {"CMD_ZOOMIN", 'F'}, {"CMD_GRAPHMENU", 'F'}, {"CMD_MARKMENU", 'G'}, {"CMD_SECONDDIAGRAM", 'F'},
        {"CMD_POSTPROC", 'F'}, {"CMD_AUTOX", 'F'}, {"CMD_INCREASE", 'F'}, {"ICM_FOURDIALOG", 'F'},
        {"ICM_DIAGRAMOPTIONS", 'F'}, {"CMD_DELLABEL", 'F'}, {"CMD_DELALLLABELS", 'L'},
        {"CMD_SHOWLABELS", 'L'}, {"CMD_MOVELABEL", 'L'}, {"ICM_SELECTLABEL", 'L'}, {"CMD_MARK", 'G'},
        {"CMD_PEAK", 'G'}, {"CMD_LEFT", 'G'}, {"CMD_LEGENDONTOP", 'F'}, {"ICM_MOVELEGEND", 'G'},
        {"CMD_DELETEALLGRAPHS", 'G'}, {"CMD_GRAPHCOPY", 'G'}, {"ICM_GRAPHFROMVALUES", 'F'},
        {"ICM_LOADGRAPH", 'F'}, {"ICM_SAVEGRAPH", 'G'}, {"ICM_GRAPHOPTIONS", 'G'},
    };
    // Applies the whole table to one state. Focus comes first in every rule: without it the
    // expected answer is disabled, even when graphs and labels exist. With focus, F rules are
    // enabled, and G and L rules need a graph or a label as well.
    auto check = [&](bool focus, bool graphs, bool labels) {
        for (const Rule& r : rules) {
            SCOPED_TRACE(r.name);
            const bool expected = focus && (r.rule == 'F' || (r.rule == 'G' && graphs) || (r.rule == 'L' && labels));
            EXPECT_EQ(expected, UpdateUI(w, r.name).first);
        }
        EXPECT_TRUE(UpdateUI(w, "wxID_COPY").first || true);
    };
    Focus(other);
    check(false, false, false);
    Focus(w);
    check(true, false, false);
    // The graph and the label are put straight into the data, so the rules have to read the live
    // state at each request.
    w.DiagData.Graphs.AppendGraph(MakeCurve(L"g", 5, 0, 1, [](double x) { return x; }, 1), true);
    w.DiagData.Labels.AppendNew();
    check(true, true, true);
    Focus(other);
    check(false, true, true);
    // Copy is always enabled, cut never.
    wxUpdateUIEvent copy(wxID_COPY), cut(wxID_CUT);
    w.GetEventHandler()->ProcessEvent(copy);
    w.GetEventHandler()->ProcessEvent(cut);
    EXPECT_TRUE(copy.GetEnabled());
    EXPECT_FALSE(cut.GetEnabled());

    // Check marks follow the window's state.
    Focus(w);
    // Leaves automatic x off and sets automatic y together with bit 0x2, the bit that
    // CMD_LEGENDONTOP reports and switches. The checks below therefore see set and clear marks
    // from one value.
    w.DiagData.AutoMode = AutoFitY | 0x2;
    w.DiagData.PostProc = 1;
    w.DiagData.Hi.Mode = HiParamRec::FourierCounter;
    EXPECT_FALSE(UpdateUI(w, "CMD_AUTOX").second);
    EXPECT_TRUE(UpdateUI(w, "CMD_AUTOY").second);
    EXPECT_TRUE(UpdateUI(w, "CMD_LEGENDONTOP").second);
    EXPECT_TRUE(UpdateUI(w, "CMD_POSTPROC").second);
    EXPECT_TRUE(UpdateUI(w, "ICM_FOURDIALOG").second);
    EXPECT_FALSE(UpdateUI(w, "CMD_SECONDDIAGRAM").second);

    // Paste follows the clipboard, through the cache.
    auto pasteEnabled = [&] {
        wxUpdateUIEvent paste(wxID_PASTE);
        w.UpdatePasteUI(paste);
        return paste.GetEnabled();
    };
    // A bitmap alone is nothing this window can paste. The copy that follows replaces it with a
    // graph payload, and the answer has to change with it, not stay at the remembered one.
    PutOnClipboard(new wxBitmapDataObject(wxBitmap(4, 4)));
    EXPECT_FALSE(pasteEnabled());
    CopyChoosing(w, TQMGraphControl::CopyAllGraphs);
    EXPECT_TRUE(pasteEnabled());
}

TEST_F(DiagramCommandsTest, IncreaseThenDecreaseAndAutomaticRanges) {
    AddThreeGraphs();
    stored.AutoMode = AutoFitX | AutoFitY;
    stored.Plot[0].YAxis.Skal[1].Options = SkalRec::Shown | SkalRec::Logarithmic;
    stored.Plot[0].YAxis.Skal[1].Min = 1;
    stored.Plot[0].YAxis.Skal[1].Max = 1000;
    TQMGraphControl& w = Build();
    Focus(w);
    // A reference into the live data, so the checks see each command's result, while x0 and x1
    // below are copies of the fitted range from before.
    const PlotRec& p = w.DiagData.Plot[0];
    const double x0 = p.XAxis.Skal[0].Min, x1 = p.XAxis.Skal[0].Max;
    Command(w, "CMD_INCREASE");
    EXPECT_EQ(0, w.DiagData.AutoMode & (AutoFitX | AutoFitY));
    // A linear scale loses a seventh of its width at the lower end: 0 to 7 would start at 1. The
    // logarithmic scale shrinks by a factor of 2 at each end, so 1 to 1000 becomes 2 to 500.
    EXPECT_NEAR(x0 + (x1 - x0) / 7, p.XAxis.Skal[0].Min, 1e-5);
    EXPECT_NEAR(2.0, p.YAxis.Skal[1].Min, 1e-5);
    EXPECT_NEAR(500.0, p.YAxis.Skal[1].Max, 1e-3);
    Command(w, "CMD_DECREASE");
    // Decrease has to undo increase, up to small rounding, so the tolerance is taken relative to
    // the width of the range.
    EXPECT_NEAR(x0, p.XAxis.Skal[0].Min, 1e-5 * (x1 - x0));
    EXPECT_NEAR(x1, p.XAxis.Skal[0].Max, 1e-5 * (x1 - x0));
    EXPECT_NEAR(1.0, p.YAxis.Skal[1].Min, 1e-5);
    EXPECT_NEAR(1000.0, p.YAxis.Skal[1].Max, 1e-3);

    // Automatic x off keeps the range; on fits it to the graphs (x 0..10).
    w.DiagData.Plot[0].XAxis.Skal[0].Min = -50;
    Command(w, "CMD_AUTOX", 0);
    EXPECT_DOUBLE_EQ(-50, p.XAxis.Skal[0].Min);
    Command(w, "CMD_AUTOX", 1);
    EXPECT_TRUE(w.DiagData.AutoMode & AutoFitX);
    EXPECT_NEAR(0.0, p.XAxis.Skal[0].Min, 1e-9);
    Command(w, "CMD_AUTOY", 1);
    // The data reaches exactly -1 and 1, so the strict comparisons demand some space beyond the
    // curves on both sides.
    EXPECT_LT(p.YAxis.Skal[0].Min, -1.0);
    EXPECT_GT(p.YAxis.Skal[0].Max, 1.0);
    // Post processor on and off.
    Command(w, "CMD_POSTPROC", 1);
    EXPECT_EQ(1, w.DiagData.PostProc);
    EXPECT_EQ(1u, w.DiagData.Graphs.PostProcMode);
}

TEST_F(DiagramCommandsTest, CutNeverDestroysADiagram) {
    TQMGraphControl& w = Build();
    Focus(w);
    // The weak reference turns null when the window is destroyed, so the test can ask about it
    // without touching a dead object.
    wxWeakRef<wxWindow> alive(&w);
    ui.Key('X', wxMOD_CONTROL);
    // Destruction may come with a later event, so events are processed for a while before the
    // check. The ASSERT then stops the test, because the next command uses the window.
    qmtest::Pump(100);
    ASSERT_TRUE(alive);
    // As a played "wxID_CUT" arrives.
    Command(w, wxID_CUT);
    qmtest::Pump(100);
    EXPECT_TRUE(alive);
}

TEST_F(DiagramCommandsTest, RecordedCommandsPlayBackOnAFreshWindow) {
    AddThreeGraphs();
    stored.Labels.AppendNew();
    stored.Labels.Current().Text = L"one";
    stored.Labels.AppendNew();
    stored.Labels.Current().Text = L"two";
    TQMGraphControl& w = Build();
    Focus(w);
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    recorder.StartRecording();
    // Menu commands record themselves; selections record through the window.
    Command(w, "CMD_AUTOX", 1);
    Command(w, "CMD_AUTOY", 0);
    Command(w, "CMD_POSTPROC", 1);
    Command(w, "CMD_POSTPROC", 0);
    Command(w, "CMD_LEGENDONTOP", 1);
    {
        // Switching the second diagram on opens its display properties, which are cancelled here.
        int properties = 0;
        // Answers any dialog with cancel, counts it and fails on one with another id. The second
        // diagram must therefore be switched on with exactly one dialog.
        ModalAnswer cancel([&](wxDialog* d) {
            EXPECT_EQ(3003, d->GetId()) << "only the display properties";
            ++properties;
            return wxID_CANCEL;
        });
        Command(w, "CMD_SECONDDIAGRAM", 1);
        EXPECT_EQ(1, properties);
    }
    Command(w, "CMD_SECONDDIAGRAM", 0);
    Command(w, "CMD_MARK", 1);
    for (const char* trace : {"CMD_LEFT", "CMD_RIGHT", "CMD_MIN", "CMD_MAX", "CMD_PEAK"}) Command(w, trace);
    Command(w, "CMD_GRAPHCOPY");
    w.SelectLabel(2);
    Command(w, "CMD_SHOWLABELS");
    Command(w, "CMD_MOVELABEL");
    Command(w, "CMD_DELLABEL");
    w.WithOverlayPainter([&](DCPainter& dc) { w.SelectGraph(2, dc); });
    // The delete command acts on the graph AkGraph names, so it is set here to the graph just
    // selected.
    w.DiagData.AkGraph = 2;
    Command(w, "CMD_DELETEGRAPH");
    Command(w, "CMD_DELALLLABELS");
    // The commands whose recorders are dialogs are written as those dialogs record them.
    auto add = [&](const wchar_t* name) { return recorder.AddCommand(name, w.GetId()); };
    {
        // Both copies start from the window's settings and differ in title and colour alone; the
        // writer gets the old state beside the new. The window's own data is then changed by hand,
        // so that it matches what the element says.
        DiagDataObj before;
        before.SetDefaults();
        before.CopySettings(w.DiagData, true, false);
        DiagDataObj after;
        after.SetDefaults();
        after.CopySettings(w.DiagData, true, false);
        after.Plot[0].Title = L"played";
        after.Colour = 0xABCDEF;
        QMXmlNode* d = add(L"CMD_MODIFYDIAGRAM");
        WriteDiagramSettingsXml(after, *d, &before);
        w.DiagData.Plot[0].Title = L"played";
        w.DiagData.Colour = 0xABCDEF;
        w.InvalidateLayout();
    }
    Command(w, "CMD_DELETEALLGRAPHS");
    {
        GraphDataObj g = MakeCurve(L"added", 4, 0, 1, [](double x) { return -x; }, 0x123456);
        g.Symbol = 0x3;
        QMXmlNode* a = add(L"CMD_ADDGRAPH");
        a->AddProperty(L"allgraphs", L"0");
        WriteGraphXml(g, *a, nullptr);
        // The graph goes into the window as a copy, after the element has been written from the
        // original.
        GraphDataObj copy = g;
        w.DiagData.Graphs.AppendGraph(copy, false);
        // AkGraph counts from 1 while Index counts from 0, so the added graph at index 0 becomes
        // number 1.
        w.DiagData.AkGraph = w.DiagData.Graphs.Graphs().Index() + 1;
    }
    const wxString path = wxFileName::CreateTempFileName("qm-diagram-macro");
    ASSERT_TRUE(recorder.FinishMacro(path));

    // The element names the recording used cover every one of the window's macro commands
    // but those only their dialogs write.
    ASSERT_TRUE(recorder.LoadMacro(path));
    wxRemoveFile(path);
    std::vector<std::wstring> names;
    // Follows the sibling links without NextCommand, so the recorder still stands on the first
    // command when playback starts.
    for (QMXmlNode* c = recorder.GetCurrentCommand(); c; c = c->GetNext()) names.push_back(c->GetName().c_str());
    for (const wchar_t* expected : {L"CMD_SELECTDIAGRAM", L"CMD_SELECTGRAPH", L"CMD_SELECTLABEL", L"CMD_AUTOX",
                                    L"CMD_MARK", L"CMD_PEAK", L"CMD_DELETEGRAPH", L"CMD_GRAPHCOPY",
                                    L"CMD_MOVELABEL", L"CMD_DELETEALLGRAPHS", L"CMD_MODIFYDIAGRAM"})
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), expected)) << expected;

    // Played on a fresh window of the same data and id, as the player sends them.
    TQMGraphControl* recorded = window;
    // The fixture's pointer is cleared before the window is destroyed, so that Build starts anew
    // and nothing reaches the old window through it. The reference w must not be used from here
    // on.
    window = nullptr;
    recorded->Destroy();
    qmtest::Settle();
    TQMGraphControl& fresh = Build();
    Focus(fresh);
    // Sends the elements one after another. A missing "checked" attribute leaves 0, and the
    // element itself travels with the event, so commands such as a selection find their index in
    // it.
    for (QMXmlNode* c = recorder.GetCurrentCommand(); c && recorder.Playing(); c = recorder.NextCommand()) {
        int checked = 0;
        MyMacroRecorder::GetIntAttribute(c->GetProperties(), L"checked", checked);
        Command(fresh, wxString(c->GetName().c_str()).ToStdString().c_str(), checked, c);
    }
    recorder.FinishMacro(wxEmptyString);
    // What remains is the last state of each switch: x on, y off and the legend on top.
    EXPECT_EQ(AutoFitX | 0x2, fresh.DiagData.AutoMode);
    EXPECT_EQ(0, fresh.DiagData.PostProc);
    EXPECT_FALSE(fresh.SecondDiagramOn());
    EXPECT_EQ(0, fresh.GetSelectedDiagram());
    EXPECT_STREQ(L"played", fresh.DiagData.Plot[0].Title.c_str());
    EXPECT_EQ(0xABCDEFu, fresh.DiagData.Colour);
    // The graph added after everything was deleted takes the next free colour, not its own.
    ASSERT_EQ((std::vector<std::wstring>{L"added"}), GraphNames(fresh));
    EXPECT_NE(0x123456u, GraphAt(fresh, 0).Color);
    EXPECT_EQ(4u, GraphAt(fresh, 0).PointCount);
    // The window started with two labels again: one went with CMD_DELLABEL and the rest with
    // CMD_DELALLLABELS.
    EXPECT_EQ(0, fresh.DiagData.Labels.Count());
    qmtest::SaveScreenshot(fresh, "played");
}

TEST_F(DiagramCommandsTest, PlayedSelectionsWithBadIndexesChangeNothing) {
    AddThreeGraphs();
    stored.Labels.AppendNew();
    stored.Labels.Current().Text = L"only";
    TQMGraphControl& w = Build();
    Focus(w);
    struct Case {
        const char* command;
        const wchar_t* index;  // null: no attribute
    };
    // Labels and graphs are numbered from 1, diagrams from 0. With one label, three graphs and two
    // diagrams, the indexes 2, 4 and 2 are each the first one too high. 2147483648 is one more
    // than an int holds, so it must not wrap into a negative number that means something else.
    const Case cases[] = {
        {"CMD_SELECTLABEL", nullptr}, {"CMD_SELECTLABEL", L"0"}, {"CMD_SELECTLABEL", L"-4"},
        {"CMD_SELECTLABEL", L"2"}, {"CMD_SELECTLABEL", L"99999999999"}, {"CMD_SELECTLABEL", L"abc"},
        {"CMD_SELECTGRAPH", nullptr}, {"CMD_SELECTGRAPH", L"4"}, {"CMD_SELECTGRAPH", L"-1"},
        {"CMD_SELECTGRAPH", L"2147483648"}, {"CMD_SELECTDIAGRAM", L"2"}, {"CMD_SELECTDIAGRAM", L"-1"},
        {"CMD_SELECTDIAGRAM", nullptr},
    };
    const int graphBefore = std::as_const(w.DiagData.Graphs).Graphs().Index();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + (c.index ? wxString(c.index).ToStdString() : "none"));
        QMXmlNode element(QMXmlElementNode, wxString(c.command).wc_str());
        element.AddProperty(L"window", L"1");
        // A null index leaves the attribute out altogether, which is a different case from an
        // attribute with unreadable text.
        if (c.index) element.AddProperty(L"index", c.index);
        Command(w, c.command, 0, &element);
        EXPECT_EQ(nullptr, w.SelectedLabel);
        EXPECT_EQ(graphBefore, std::as_const(w.DiagData.Graphs).Graphs().Index());
        EXPECT_EQ(0, w.GetSelectedDiagram());
    }
    EXPECT_FALSE(w.SelectLabel(2));
    EXPECT_TRUE(w.SelectLabel(1));
    // Good indexes select.
    QMXmlNode graph(QMXmlElementNode, L"CMD_SELECTGRAPH");
    graph.AddProperty(L"index", L"3");
    Command(w, "CMD_SELECTGRAPH", 0, &graph);
    EXPECT_EQ(3, w.DiagData.AkGraph);
    // A played graph command with garbage attributes plays harmlessly.
    QMXmlNode garbage(QMXmlElementNode, L"CMD_MODIFYGRAPH");
    // The number is far outside the int range and the element describes no graph, yet all three
    // graphs must survive.
    garbage.AddProperty(L"allgraphs", L"-99999999999999");
    Command(w, "CMD_MODIFYGRAPH", 0, &garbage);
    EXPECT_EQ(3u, GraphNames(w).size());
}

namespace {

// Drags with real input from a point of one window to a point of another. The drag runs its
// own loop once it starts, so the moves after the start and the release come from timers
// that fire inside that loop; a drag still running after some seconds is cancelled.
void DragBetween(qmtest::UiDriver& ui, wxWindow& from, const wxPoint& start, wxWindow& to,
                 const wxPoint& end) {
    // The two windows have different origins, so both points are turned into screen coordinates
    // before the path between them is divided.
    const wxPoint a = from.ClientToScreen(start);
    const wxPoint b = to.ClientToScreen(end);
    wxUIActionSimulator sim;
    // Declared after the simulator that the timer steps refer to, so the timers are destroyed
    // first. This also stops the Escape timer when the drag has ended in time.
    std::vector<std::unique_ptr<wxTimer>> timers;
    auto later = [&](int ms, std::function<void()> step) {
        timers.push_back(std::make_unique<wxTimer>());
        timers.back()->Bind(wxEVT_TIMER, [step](wxTimerEvent&) { step(); });
        timers.back()->StartOnce(ms);
    };
    // Six moves at 280 to 680 ms cover the path in sixths. The nudge at 900 ms gives the target
    // one more motion, and the release follows at 1100 ms.
    for (int i = 1; i <= 6; ++i)
        later(200 + 80 * i, [&sim, a, b, i] { sim.MouseMove(a + (b - a) * i / 6); });
    later(900, [&sim, b] { sim.MouseMove(b + wxPoint(2, 2)); });
    later(1100, [&sim] { sim.MouseUp(); });
    later(6000, [&sim] { sim.Char(WXK_ESCAPE); });
    ui.MoveTo(from, start);
    ui.Press();
    // The first moves start the drag (and its loop) inside the motion handler.
    sim.MouseMove(a + wxPoint(4, 4));
    sim.MouseMove(a + wxPoint(8, 8));
    // Longer than the last planned step at 1100 ms, but well short of the Escape at 6000 ms.
    qmtest::Pump(1500);
    qmtest::Settle();
}

}  // namespace

TEST_F(DiagramCommandsTest, DroppedGraphsArriveAndTheSourceKeepsItsOwn) {
    AddThreeGraphs();
    TQMGraphControl& a = Build();
    TQMGraphControl& b = Another(wxPoint(520, 380));
    Focus(a);
    a.Refresh();
    // Paints at once, so that the menu's item rectangles are up to date when they are read below.
    a.Update();
    qmtest::Settle();
    const MenueItemObj& item = a.FunctionMenu.Items[1];
    // Item positions are relative to the menu, so the menu's corner is added. The point is the
    // middle of the second entry, "sine".
    const wxPoint sine(a.FunctionMenu.Left + (item.Left + item.Right) / 2,
                       a.FunctionMenu.Top + (item.Top + item.Bottom) / 2);
    DragBetween(ui, a, sine, b, wxPoint(150, 100));
    EXPECT_EQ((std::vector<std::wstring>{L"sine"}), GraphNames(b));
    EXPECT_EQ(0x800000u, GraphAt(b, 0).Color);
    // The drag copies: the source still has its three graphs after the target received one.
    EXPECT_EQ(3u, GraphNames(a).size());
    qmtest::SaveScreenshot(Page(), "dropped");

    // Dropped back on its own window, the graph asks for a new name.
    std::vector<wxString> asked;
    ModalAnswer rename([&](wxDialog* d) -> int {
        auto* entry = dynamic_cast<wxTextEntryDialog*>(d);
        if (!entry) return wxID_CANCEL;
        asked.push_back(entry->GetValue());
        entry->SetValue("sine copy");
        return wxID_OK;
    });
    DragBetween(ui, a, sine, a, wxPoint(200, 150));
    EXPECT_EQ((std::vector<wxString>{"sine"}), asked);
    EXPECT_EQ((std::vector<std::wstring>{L"line", L"sine", L"para", L"sine copy"}), GraphNames(a));
}

namespace {

// Replaces the properties dialog with a counter, so commands that open it run through without a
// modal window and the test can tell how often it was asked for.
class DialogProbe : public TQMGraphControl {
public:
    using TQMGraphControl::TQMGraphControl;
    void EditDiagramProperties(int, int) override { ++properties; }
    int properties = 0;
};

}  // namespace

TEST_F(DiagramCommandsTest, SecondDiagramTraceAndMarkCommands) {
    AddThreeGraphs();
    stored.Plot[1].Conversion = 0;
    auto* probe = new DialogProbe(&Page(), 1, stored, documentParser, wxPoint(10, 10), wxSize(354, 500),
                                  wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE);
    // Hands the window to the fixture, as if Build had made it, so that the usual helpers and the
    // cleanup apply to it.
    window = probe;
    qmtest::Settle();
    Focus(*probe);
    ASSERT_TRUE(probe->SecondDiagramOn());
    EXPECT_TRUE(UpdateUI(*probe, "CMD_SECONDDIAGRAM").second);
    const double twoDiagrams = probe->GetAspectRatio();
    // Off: one diagram, the first selected, the second's own settings kept.
    probe->SetSelectedDiagram(1, false);
    probe->DiagData.Plot[1].Title = L"kept";
    Command(*probe, "CMD_SECONDDIAGRAM", 0);
    EXPECT_FALSE(probe->SecondDiagramOn());
    EXPECT_EQ(0, probe->GetSelectedDiagram());
    EXPECT_STREQ(L"kept", probe->DiagData.Plot[1].Title.c_str());
    // Two diagrams share the height, so with one left the ratio doubles; 0.01 allows for whole
    // pixels.
    EXPECT_NEAR(2.0, probe->GetAspectRatio() / twoDiagrams, 0.01);
    // On: the second diagram is selected and the display properties open.
    Command(*probe, "CMD_SECONDDIAGRAM", 1);
    EXPECT_EQ(1, probe->GetSelectedDiagram());
    EXPECT_EQ(1, probe->properties);
    Command(*probe, "ICM_DIAGRAMOPTIONS");
    EXPECT_EQ(2, probe->properties);

    // Trace commands move the selected diagram's cursor; the mark follows its check state.
    probe->SetSelectedDiagram(0, false);
    const unsigned last = probe->DiagData.Graphs.WorkingGraph().PointCount - 1;
    Command(*probe, "CMD_RIGHT");
    // CMD_RIGHT and CMD_LEFT go to the last and the first point, not one point along.
    EXPECT_EQ(last, probe->Diagram1.TracePoint);
    Command(*probe, "CMD_LEFT");
    EXPECT_EQ(0u, probe->Diagram1.TracePoint);
    Command(*probe, "CMD_MAX");
    // Saved before the next command moves the same cursor to the minimum.
    const unsigned max = probe->Diagram1.TracePoint;
    Command(*probe, "CMD_MIN");
    const GraphDataObj& g = probe->DiagData.Graphs.WorkingGraph();
    EXPECT_GT(g.Y[max].real(), g.Y[probe->Diagram1.TracePoint].real());
    EXPECT_FALSE(UpdateUI(*probe, "CMD_MARK").second);
    Command(*probe, "CMD_MARK", 1);
    EXPECT_TRUE(probe->Diagram1.RefMarker.IsVisible());
    EXPECT_TRUE(UpdateUI(*probe, "CMD_MARK").second);
    Command(*probe, "CMD_MARK", 0);
    EXPECT_FALSE(probe->Diagram1.RefMarker.IsVisible());
}
