/*
 * Checks the conversion between the stored settings words and the options dialog's boxes in both
 * directions. FromSettings reads a settings record into an OptionsChoices, a box may then be
 * changed, and ToSettings writes into a record that already holds values. That target matters,
 * because some words keep bits that have no box while others are built anew from the boxes. The
 * first test changes nothing in between and looks at what OK normalises; the second starts from a
 * nearly blank record and changes one box at a time.
 */
#include "app/AppSettings.h"
#include "app/OptionsChoices.h"

#include <gtest/gtest.h>

namespace {

// Settings words and what the dialog shows of them, then what OK writes back unchanged.
TEST(OptionsChoices, SettingsWordsShowAsTheirBoxesAndComeBack) {
    // Rows are filled by position: the input record, then the boxes shown, then the words after
    // OK. A field inserted in the middle shifts the values behind it.
    struct Case {
        const char* what;
        OptionsSettings settings;
        // Shown
        bool lowerCase, warnDelete, funcSel;
        // A style word is the character '0' plus 1 for bold, 2 for italic and 4 for underline: '5'
        // shows bold and underline, '7' all three. With no style set OK stores 0, so a '0' that
        // was read comes back as 0.
        FontStyleChoices label, comment;
        // GraphDarst 0, 1 and 2 are shown as they are; 3 is shown as 1, and OK then stores 1.
        int interpolation;
        // withSymbol is the reverse of bit 0 in GraphSymb: 0 and 2 show a symbol, 1 and 3 show
        // none.
        bool withSymbol, bold, avail, frame, scrollTrack;
        // Written back by OK without a change
        std::uint32_t options, labelStyle, commentStyle, diagFlags;
        // Bits without a box are kept in Options, GraphSymb and GraphOpt: in the second row
        // GraphSymb 0x3 stays 0x3. The other flag words are rebuilt, so there EditFlags 0x7E
        // becomes 0 and DiagFlags loses its 0xF0.
        std::int32_t graphDarst, graphSymb, graphOpt, editFlags;
    } cases[] = {
        {"defaults",
         {0, 0, OptWarnDelete, "", '2', '0', EditScrollTrack, 1, 0, 1, DiagAvail | DiagFrame, 20},
         false, true, false, {false, true, false}, {false, false, false}, 1,
         true, true, true, true, true,
         OptWarnDelete, '2', 0, DiagAvail | DiagFrame, 1, 0, 1, 1},
        {"hidden bits kept or cleared",
         {1, 1, 0xFFFFFFFFu & ~OptFuncSelVisible, "/tmp", '7', '5', 0x7E, 2, 0x3, 0x2,
          0xF0u | DiagEndValues, 5},
         true, true, false, {true, true, true}, {true, false, true}, 2,
         false, false, false, false, false,
         0xFFFFFFFFu & ~OptFuncSelVisible, '7', '5', DiagEndValues, 2, 0x3, 0x2, 0},
        {"GraphDarst 3 shows interpolate",
         {0, 0, OptFuncSelVisible | OptFunctionsLowerCase, "", 0, 0, 1, 3, 0x2, 0x0, DiagXValuesVert, 0},
         true, false, true, {false, false, false}, {false, false, false}, 1,
         true, false, false, false, true,
         OptFuncSelVisible | OptFunctionsLowerCase, 0, 0, DiagXValuesVert, 1, 0x2, 0x0, 1},
        // Without the bits of '0' a style bit alone shows nothing, and OK stores 0.
        {"style bits without the zero character",
         {0, 0, 0, "", 0x07, 0x31, 0, 0, 1, 0, 0, 0},
         false, false, false, {false, false, false}, {true, false, false}, 0,
         false, false, false, false, false,
         0, 0, '1', 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OptionsChoices shown = OptionsChoices::FromSettings(c.settings);
        EXPECT_EQ(c.settings.Numberformat != 0, shown.exponentialFormat);
        EXPECT_EQ(c.settings.Winseparators != 0, shown.windowsSeparators);
        EXPECT_EQ(c.lowerCase, shown.functionsLowerCase);
        EXPECT_EQ(c.warnDelete, shown.warnDelete);
        EXPECT_EQ(c.funcSel, shown.funcSelVisible);
        EXPECT_EQ(c.settings.FilePath, shown.filePath);
        EXPECT_EQ(c.label.bold, shown.labelStyle.bold);
        EXPECT_EQ(c.label.italic, shown.labelStyle.italic);
        EXPECT_EQ(c.label.underline, shown.labelStyle.underline);
        EXPECT_EQ(c.comment.bold, shown.commentStyle.bold);
        EXPECT_EQ(c.comment.italic, shown.commentStyle.italic);
        EXPECT_EQ(c.comment.underline, shown.commentStyle.underline);
        EXPECT_EQ(c.interpolation, shown.interpolation);
        EXPECT_EQ(c.withSymbol, shown.withSymbol);
        EXPECT_EQ(c.bold, shown.boldGraph);
        EXPECT_EQ(c.avail, shown.diagramAvailable);
        EXPECT_EQ(c.frame, shown.diagramFrame);
        EXPECT_EQ(c.scrollTrack, shown.scrollTrack);
        EXPECT_EQ(c.settings.UndoCount, shown.undoCount);

        // ToSettings gets a copy of the input, not a blank record; otherwise the bits without a
        // box in Options, GraphSymb and GraphOpt could not survive.
        OptionsSettings written = c.settings;
        shown.ToSettings(written);
        EXPECT_EQ(c.settings.Numberformat != 0 ? 1 : 0, written.Numberformat);
        EXPECT_EQ(c.settings.Winseparators != 0 ? 1 : 0, written.Winseparators);
        EXPECT_EQ(c.options, written.Options);
        EXPECT_EQ(c.labelStyle, written.LabelFontStyle);
        EXPECT_EQ(c.commentStyle, written.CommentFontStyle);
        EXPECT_EQ(c.diagFlags, written.DiagFlags);
        EXPECT_EQ(c.graphDarst, written.GraphDarst);
        EXPECT_EQ(c.graphSymb, written.GraphSymb);
        EXPECT_EQ(c.graphOpt, written.GraphOpt);
        EXPECT_EQ(c.editFlags, written.EditFlags);
        EXPECT_EQ(c.settings.UndoCount, written.UndoCount);
        EXPECT_EQ(c.settings.FilePath, written.FilePath);
    }
}

// Each box changed on its own reaches its setting word and no other.
TEST(OptionsChoices, EachBoxWritesItsOwnBit) {
    const OptionsSettings start{};
    // The columns stand in another order than in the table above: diagFlags comes second and
    // graphDarst last.
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing.
        void (*change)(OptionsChoices&);
        std::uint32_t options, diagFlags, labelStyle, commentStyle;
        std::int32_t graphSymb, graphOpt, editFlags, graphDarst;
    } cases[] = {
        {"lower case", [](OptionsChoices& c) { c.functionsLowerCase = true; }, OptFunctionsLowerCase, 0, 0, 0, 0, 0, 0, 0},
        {"warn solve", [](OptionsChoices& c) { c.warnSolve = true; }, OptWarnSolve, 0, 0, 0, 0, 0, 0, 0},
        {"warn delete", [](OptionsChoices& c) { c.warnDelete = true; }, OptWarnDelete, 0, 0, 0, 0, 0, 0, 0},
        {"emf", [](OptionsChoices& c) { c.emfFormat = true; }, OptEmfFormat, 0, 0, 0, 0, 0, 0, 0},
        {"real results", [](OptionsChoices& c) { c.realResults = true; }, OptRealResults, 0, 0, 0, 0, 0, 0, 0},
        {"selector", [](OptionsChoices& c) { c.funcSelVisible = true; }, OptFuncSelVisible, 0, 0, 0, 0, 0, 0, 0},
        {"diagram", [](OptionsChoices& c) { c.diagramAvailable = true; }, 0, DiagAvail, 0, 0, 0, 0, 0, 0},
        {"frame", [](OptionsChoices& c) { c.diagramFrame = true; }, 0, DiagFrame, 0, 0, 0, 0, 0, 0},
        {"end values", [](OptionsChoices& c) { c.endValues = true; }, 0, DiagEndValues, 0, 0, 0, 0, 0, 0},
        {"x vertical", [](OptionsChoices& c) { c.xValuesVertical = true; }, 0, DiagXValuesVert, 0, 0, 0, 0, 0, 0},
        {"label bold", [](OptionsChoices& c) { c.labelStyle.bold = true; }, 0, 0, '1', 0, 0, 0, 0, 0},
        {"label italic", [](OptionsChoices& c) { c.labelStyle.italic = true; }, 0, 0, '2', 0, 0, 0, 0, 0},
        {"comment underline", [](OptionsChoices& c) { c.commentStyle.underline = true; }, 0, 0, 0, '4', 0, 0, 0, 0},
        {"no symbol", [](OptionsChoices& c) { c.withSymbol = false; }, 0, 0, 0, 0, 1, 0, 0, 0},
        {"bold graph", [](OptionsChoices& c) { c.boldGraph = true; }, 0, 0, 0, 0, 0, 1, 0, 0},
        {"scroll track", [](OptionsChoices& c) { c.scrollTrack = true; }, 0, 0, 0, 0, 0, 0, 1, 0},
        {"mark", [](OptionsChoices& c) { c.interpolation = GraphInterpolateMark; }, 0, 0, 0, 0, 0, 0, 0, 2},
        {"out of range", [](OptionsChoices& c) { c.interpolation = 7; }, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsSettings settings = start;
        // Set by name so that the graphDarst column has a known start: the mark row changes it to
        // 2, and the 7 of the last row must end as 0 instead of being stored.
        settings.GraphDarst = GraphSinglePoints;
        OptionsChoices choices = OptionsChoices::FromSettings(settings);
        c.change(choices);
        choices.ToSettings(settings);
        // These eight words are compared in each row, so a box that also changes a foreign one
        // fails here.
        EXPECT_EQ(c.options, settings.Options);
        EXPECT_EQ(c.diagFlags, settings.DiagFlags);
        EXPECT_EQ(c.labelStyle, settings.LabelFontStyle);
        EXPECT_EQ(c.commentStyle, settings.CommentFontStyle);
        EXPECT_EQ(c.graphSymb, settings.GraphSymb);
        EXPECT_EQ(c.graphOpt, settings.GraphOpt);
        EXPECT_EQ(c.editFlags, settings.EditFlags);
        EXPECT_EQ(c.graphDarst, settings.GraphDarst);
    }
}

}  // namespace
