/*
 * Runs ZoomValue::Parse over typed texts and chosen entries: numbers from 10 to 1000 are taken,
 * and unusable texts give 100 with fellBack set.
 */
#include "app/ZoomValue.h"

#include <gtest/gtest.h>

namespace {

TEST(ZoomValue, ReadsTheTextLikeStrtolAndFallsBackOutsideItsRange) {
    struct Case {
        const char* typed;
        const char* chosen;  // null: no entry chosen
        int percent;
        bool fellBack;
    } cases[] = {
        {"250", nullptr, 250, false},
        {"150%", nullptr, 150, false},
        {"  +75 %", nullptr, 75, false},
        {"10", nullptr, 10, false},
        {"1000", nullptr, 1000, false},
        {"1001", nullptr, 100, true},
        {"9", nullptr, 100, true},
        {"5", nullptr, 100, true},
        {"-50", nullptr, 100, true},
        {"abc", nullptr, 100, true},
        {"", nullptr, 100, true},
        {"99999999999999999999", nullptr, 100, true},
        {"300", "25%", 25, false},
        {"", "200%", 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const wxString chosen = c.chosen ? c.chosen : "";
        // Without a chosen entry Parse must get a null pointer, because an entry wins over the
        // typed text: "300" with "25%" gives 25.
        const ZoomValue zoom = ZoomValue::Parse(c.typed, c.chosen ? &chosen : nullptr);
        EXPECT_EQ(c.percent, zoom.percent);
        EXPECT_EQ(c.fellBack, zoom.fellBack);
    }
}

}  // namespace
