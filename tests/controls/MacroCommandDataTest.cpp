/*
 * Checks that recorded macro commands for graphs, diagrams, legends, fonts and labels come back
 * with the same values after a save and a load. A test records through the current recorder,
 * SaveAndLoad writes the file, adds a repeat count and loads it, and the test then steps through
 * the commands in the order they were recorded. Commands hold only what differs between an old and
 * a new state, so reading one changes just those values in the object passed in.
 */
#include "controls/MacroCommandData.h"
#include "controls/MyMacroRecorder.h"
#include "tests/controls/MacroTestSupport.h"

#include <cwchar>

namespace {

// Returns equal data on each call, so it can serve as both the old and the new state when a
// command without changes is wanted.
GraphDataObj Sampled()
{
    GraphDataObj graph;
    graph.SetPointCount(3);
    graph.X = {0.0, 0.5, 1.0};
    graph.Y = {{1.0, 0.0}, {2.0, -1.0}, {4.0, 0.25}};
    graph.SetName(L"g");
    graph.Color = 0xFF;
    return graph;
}

void AddLabel(LabelArrObj& labels, const wchar_t* text, double x)
{
    labels.AppendNew();
    labels.Current().Text = text;
    labels.Current().XPos = x;
}

class MacroCommandDataTest : public MacroFileTest {
protected:
    void SetUp() override
    {
        MacroFileTest::SetUp();
        // The Record functions return null and write nothing unless recording is on, so it starts
        // before each test body.
        CurrentMacroRecorder().StartRecording();
    }

    // Saves the recording with the repeat count written in by hand, loads it again and plays it.
    void SaveAndLoad(int repeatCount)
    {
        const wxString path = PathOf("macro.xml");
        ASSERT_TRUE(CurrentMacroRecorder().FinishMacro(path));
        std::string text = ReadFile(path);
        const std::string root = "<Quarvelmatix_Macro version=\"1.0\"";
        // The root element must begin right after the first line break, that is, at the start of
        // the second line; the difference of the two positions is then 0.
        ASSERT_EQ(0u, text.find(root, text.find('\n') + 1) - text.find('\n') - 1);
        // The attribute goes directly behind the version attribute, inside the root's opening tag,
        // for example repeatcount="2".
        text.insert(text.find(root) + root.size(),
                    " repeatcount=\"" + std::to_string(repeatCount) + "\"");
        ASSERT_TRUE(CurrentMacroRecorder().LoadMacro(WriteFile("macro.xml", text)));
    }
};

TEST_F(MacroCommandDataTest, GraphValuesSurviveEveryPass)
{
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    const GraphDataObj current;
    DiagDataObj before;
    DiagDataObj after;
    // Differs from the other settings, so the graph command has a legend position to carry along
    // with the points.
    after.LegX = 40;
    ASSERT_NE(nullptr, RecordGraphCommand(recorder, L"CMD_ADDGRAPH", 9, true, Sampled(), current,
                                          after, before));
    SaveAndLoad(2);
    int passes = 0;
    for (;;) {
        // Null means the current pass has run out of commands, not that the macro is over.
        QMXmlNode* command = CurrentMacroRecorder().GetCurrentCommand();
        if (!command) {
            // With an empty path during playback, true ends the macro, while false means another
            // pass is due and its commands start again from the first.
            if (CurrentMacroRecorder().FinishMacro(wxString()))
                break;
            continue;
        }
        ++passes;
        GraphDataObj graph;
        DiagDataObj settings;
        EXPECT_TRUE(ReadGraphCommand(*command, graph, settings));
        ASSERT_EQ(3u, graph.PointCount) << "pass " << passes;
        EXPECT_EQ(Sampled().X, std::vector<double>(graph.X.begin(), graph.X.begin() + 3));
        EXPECT_EQ(Sampled().Y, std::vector<std::complex<double>>(graph.Y.begin(), graph.Y.begin() + 3));
        EXPECT_STREQ(L"g", graph.Name);
        EXPECT_EQ(0xFFu, graph.Color);
        EXPECT_EQ(40, settings.LegX);
        // Without this step the same command would be returned again and the loop would not end.
        CurrentMacroRecorder().NextCommand();
    }
    // A repeat count of 2 means two repeats after the first pass, so three in all.
    EXPECT_EQ(3, passes);
}

TEST_F(MacroCommandDataTest, CommandsCarryOnlyTheirChange)
{
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    DiagDataObj before;
    DiagDataObj after;
    after.CXMax = 7.5;
    after.FontTitle.Size = 20;
    QMXmlNode* diagram =
        RecordDiagramCommand(recorder, L"CMD_MODIFYDIAGRAM", 9, after, before);
    ASSERT_NE(nullptr, diagram);
    // Unchanged graph attributes and legend leave no element.
    QMXmlNode* graph = RecordGraphCommand(recorder, L"CMD_MODIFYGRAPH", 9, false, Sampled(),
                                          Sampled(), before, before);
    ASSERT_NE(nullptr, graph);
    EXPECT_EQ(nullptr, graph->GetChildren());
    EXPECT_EQ("CMD_MODIFYGRAPH window=9 allgraphs=0", DescribeCommand(*graph));

    DiagDataObj legendAfter;
    legendAfter.LegendFrame = 1;
    RecordLegendCommand(recorder, 9, legendAfter, before);
    FontRec font{L"Liberation Serif", 14};
    RecordFontCommand(recorder, 1000, font);

    LabelArrObj labels;
    AddLabel(labels, L"a & b", 1.0);
    // An added label has no earlier state to compare with, hence the null list.
    RecordLabelCommand(recorder, L"CMD_ADDLABEL", 9, labels, nullptr);
    // A copy, so that labels keeps XPos 1.0 as the old state for the comparison.
    LabelArrObj moved = labels;
    moved[0].XPos = 3.0;
    RecordLabelCommand(recorder, L"CMD_MODIFYLABEL", 9, moved, &labels);

    // With a repeat count of 0 the commands are played once.
    SaveAndLoad(0);
    MyMacroRecorder& player = CurrentMacroRecorder();

    // Starts with default settings, so CXMin, which the command does not hold, must still equal
    // the default afterwards.
    DiagDataObj played;
    QMXmlNode* command = player.GetCurrentCommand();
    ASSERT_NE(nullptr, command);
    ReadDiagramCommand(*command, played);
    EXPECT_EQ(7.5, played.CXMax);
    EXPECT_EQ(20, played.FontTitle.Size);
    EXPECT_EQ(before.CXMin, played.CXMin);

    command = player.NextCommand();  // the graph command
    // Filled beforehand to show that a command without graph data returns false and leaves the
    // three points alone.
    GraphDataObj unchanged = Sampled();
    EXPECT_FALSE(ReadGraphCommand(*command, unchanged, played));
    EXPECT_EQ(3u, unchanged.PointCount);

    command = player.NextCommand();
    ReadLegendCommand(*command, played);
    EXPECT_EQ(1, played.LegendFrame);

    command = player.NextCommand();
    FontRec readFont;
    ReadFontCommand(*command, readFont);
    EXPECT_STREQ(L"Liberation Serif", readFont.FaceName);
    EXPECT_EQ(14, readFont.Size);

    LabelArrObj playedLabels;
    // NextCommand moves on and returns the command it reached, here the added label.
    ReadLabelCommand(*player.NextCommand(), playedLabels);
    ASSERT_EQ(1, playedLabels.Count());
    EXPECT_STREQ(L"a & b", playedLabels[0].Text);
    EXPECT_EQ(1.0, playedLabels[0].XPos);
    QMXmlNode* modify = player.NextCommand();
    ASSERT_NE(nullptr, modify);
    // Only the position moved.
    const QMXmlNode* label = modify->GetChildren();
    ASSERT_NE(nullptr, label);
    EXPECT_STREQ(L"XPos", label->GetChildren()->GetName());
    EXPECT_EQ(nullptr, label->GetChildren()->GetNext());
    // Applied to the list that already holds the added label: XPos goes from 1.0 to 3.0 and the
    // text stays, as the command does not mention it.
    ReadLabelCommand(*modify, playedLabels);
    EXPECT_EQ(3.0, playedLabels[0].XPos);
    EXPECT_STREQ(L"a & b", playedLabels[0].Text);
}

TEST_F(MacroCommandDataTest, NothingIsWrittenUnlessRecording)
{
    // A recorder of its own, because SetUp has already started recording on the current one.
    MyMacroRecorder idle;
    DiagDataObj settings;
    EXPECT_EQ(nullptr, RecordDiagramCommand(idle, L"CMD_MODIFYDIAGRAM", 1, settings, settings));
    EXPECT_EQ(nullptr, RecordFontCommand(idle, 1, FontRec{}));
    // Not even a root element is made while nothing is being recorded.
    EXPECT_EQ(nullptr, idle.Macro().GetRoot());
}

} // namespace
