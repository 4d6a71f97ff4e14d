// The paste's question and its way: asked only between a picture and another program's text,
// never about the program's own text copy; graphics unless the editor takes text and the user
// did not choose otherwise.

#include "app/PasteChoice.h"

#include <gtest/gtest.h>

namespace {

TEST(PasteChoice, EntriesAndQuestionFollowTheOffer) {
    const struct {
        const char* name;
        ClipboardOffer offer;
        std::vector<wxString> entries;
        bool ask;
    } cases[] = {
        {"nothing", {}, {}, false},
        {"text only", {true, false, false, false}, {"Text"}, false},
        {"bitmap only", {false, true, false, false}, {"Graphics"}, false},
        {"text and bitmap", {true, true, false, false}, {"Graphics", "Text"}, true},
        {"own text copy", {true, true, true, false}, {"Graphics", "Text"}, false},
        {"diagram copy", {true, true, false, true}, {"Graphics", "Text"}, true},
        {"diagram alone", {false, false, false, true}, {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.entries, PasteChoice::Entries(c.offer)) << c.name;
        EXPECT_EQ(c.ask, PasteChoice::Ask(c.offer)) << c.name;
    }
}

TEST(PasteChoice, GraphicsUnlessTheEditorTakesTextAndNothingElseWasChosen) {
    const struct {
        bool editorTakesText;
        const char* chosen;
        bool graphics;
    } cases[] = {
        {false, "", true},        {false, "Text", true},    {true, "", false},
        {true, "Text", false},    {true, "Graphics", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.graphics, PasteChoice::TakesGraphics(c.editorTakesText, c.chosen))
            << c.editorTakesText << " '" << c.chosen << "'";
}

}  // namespace
