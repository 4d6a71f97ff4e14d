/*
 * Pins down the ids that embedded windows get from their kind and their place among the children,
 * and what an editor reset does to the modified flag and the undo history. Number takes nothing
 * but the list of kinds, so the cases need no real windows. Diagrams count from 2001, pictures
 * from 4001, and equations windows from 3001 with a second id from 1001.
 */
#include "app/ChildNumbering.h"

#include <gtest/gtest.h>

namespace {

using K = ChildKind;

TEST(ChildNumbering, CountsEachKindFromOneInChildOrder)
{
    struct Case {
        const char* name;
        std::vector<ChildKind> children;
        std::vector<ChildIds> ids;
    } cases[] = {
        {"no windows", {}, {}},
        {"a new document's diagram", {K::Diagram}, {{2001, 0}}},
        {"building order: diagrams, pictures, equations windows",
         {K::Diagram, K::Diagram, K::Picture, K::Equations, K::Equations},
         {{2001, 0}, {2002, 0}, {4001, 0}, {3001, 1001}, {3002, 1002}}},
        {"windows added later in between",
         {K::Equations, K::Picture, K::Diagram, K::Picture, K::Equations, K::Diagram},
         {{3001, 1001}, {4001, 0}, {2001, 0}, {4002, 0}, {3002, 1002}, {2002, 0}}},
        {"children that are no embedded windows keep their ids and do not count",
         {K::Other, K::Picture, K::Other, K::Picture}, {{}, {4001, 0}, {}, {4002, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ids, ChildNumbering::Number(c.children));
    }
}

TEST(ChildNumbering, AWindowCutFromTheMiddleMovesTheLaterOnesUp)
{
    // Each call counts afresh, and that closes the gap: the last diagram is third of three and
    // gets 2003, then second of two and gets 2002.
    const auto before = ChildNumbering::Number({K::Diagram, K::Diagram, K::Diagram});
    const auto after = ChildNumbering::Number({K::Diagram, K::Diagram});
    EXPECT_EQ(2003, before[2].window);
    EXPECT_EQ(2002, after[1].window);
}

TEST(EditorReset, OnlyRenumberingKeepsTheModifiedFlag)
{
    struct Case {
        EditorResetCause cause;
        bool modifiedBefore;
        bool modifiedAfter;
    } cases[] = {
        // a paste or a new window, then renumbering: closing must still ask to save
        {EditorResetCause::Renumbering, true, true},
        {EditorResetCause::Renumbering, false, false},
        {EditorResetCause::StoringViewState, true, false},
        {EditorResetCause::UndoReset, true, false},
        {EditorResetCause::NewEquationsEditor, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cause));
        const EditorReset reset = EditorReset::For(c.cause);
        EXPECT_EQ(c.modifiedAfter, reset.ModifiedAfter(c.modifiedBefore));
        // The undo history restarts for every listed cause, also where the modified flag survives.
        EXPECT_TRUE(reset.restartUndo);
    }
}

}  // namespace
