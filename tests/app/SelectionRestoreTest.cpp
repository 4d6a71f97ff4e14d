/*
 * Checks where the caret or selection goes when stored positions are applied to a text. An ordered
 * selection is kept but cut at the text end; with the start behind the end, the caret goes to the
 * start of the current entry's line instead.
 */
#include "app/FunctionEditorText.h"
#include "app/SelectionRestore.h"

#include <gtest/gtest.h>

namespace {

TEST(SelectionRestore, KeepsAnOrderedSelectionAndPutsAReversedOneAtTheCurrentEntrysLine)
{
    // Lines start at 0, 9, 11 and 16 (the empty line after the last line end).
    const std::wstring text = L"f = x^2\r\n\r\na+1\r\n";
    const auto starts = FunctionEditorText::LineStarts(text);
    const auto length = static_cast<unsigned>(text.size());
    struct Case {
        const char* name;
        // Compared as unsigned: -1 becomes 4294967295, so -1 to 3 is reversed and entry 2 gives 9,
        // while 3 to -1 is ordered and ends at 16.
        int32_t selStart;
        int32_t selEnd;
        int currentEntry;
        TextSelection expected;
    } cases[] = {
        {"caret", 4, 4, 1, {4, 4}},
        {"selection", 2, 13, 1, {2, 13}},
        {"start behind end: entry 3 is line 2", 13, 2, 3, {11, 11}},
        {"start behind end: entry 1 is line 0", 5, 4, 1, {0, 0}},
        {"the placeholder entry counts as line 0", 5, 4, 0, {0, 0}},
        {"an entry behind the text: its last line", 5, 4, 40, {16, 16}},
        {"a negative start is a huge unsigned one", -1, 3, 2, {9, 9}},
        {"a negative end is a huge unsigned one: ordered, ends at the text end", 3, -1, 2,
         {3, 16}},
        {"positions behind the text", 100, 200, 1, {16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected,
                  SelectionRestore::Restore(c.selStart, c.selEnd, c.currentEntry, starts, length));
        // Opening a document skips finding the line starts where they are not read.
        if (!SelectionRestore::UsesLineStarts(c.selStart, c.selEnd))
            EXPECT_EQ(c.expected,
                      SelectionRestore::Restore(c.selStart, c.selEnd, c.currentEntry, {}, length));
    }
}

TEST(SelectionRestore, AnEmptyEditorGetsTheCaretAtItsStart)
{
    EXPECT_EQ((TextSelection{0, 0}), SelectionRestore::Restore(7, 2, 5, {0}, 0));
    // 7 to 2 is reversed, yet with a length of 0 the result must not depend on a line start, since
    // none is given.
    EXPECT_EQ((TextSelection{0, 0}), SelectionRestore::Restore(7, 2, 5, {}, 0));
}

}  // namespace
