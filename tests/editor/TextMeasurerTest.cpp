/*
 * Checks how widths add up when bracketed labels and quoted comments are measured in their own
 * fonts. A measurer with fixed character widths turns each expected width into plain arithmetic,
 * and its run counter shows how the text was split. A recording subclass keeps the strings passed
 * to RunExtent, so the parts of a label can be compared with the segments they match.
 */
#include "editor/MonospaceMeasurer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Steps stop at 6 and 36, so 35 grows only to 36 and 7 shrinks only to 6. A size already outside,
// such as 40 going up, stays put instead of being pulled to the bound.
TEST(TextMeasurer, StepFontSizeWithinItsBounds) {
    struct Case {
        int size;
        bool larger;
        int expected;
    } cases[] = {
        {10, true, 12}, {12, true, 15}, {30, true, 34}, {35, true, 36}, {36, true, 36}, {40, true, 40},
        {12, false, 9}, {10, false, 8}, {7, false, 6},  {6, false, 6},  {5, false, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextMeasurer::StepFontSize(c.size, c.larger), c.expected) << c.size << " " << c.larger;
}

// Plain characters are 8 wide, label characters (bold italic here) 9, comment characters 8.
class SegmentMeasuring : public ::testing::Test {
protected:
    MonospaceMeasurer measurer{12, L'3', L'0'};
    int Width(const wchar_t* text, bool segments = true) {
        return measurer.MeasureSegmentedText(text, static_cast<unsigned>(std::wcslen(text)), segments).width;
    }
};

TEST_F(SegmentMeasuring, SegmentsInTheirFonts) {
    EXPECT_EQ(Width(L""), 0);
    EXPECT_EQ(Width(L"ab"), 16);
    // The brackets take the label width too: 8 + 36 + 8 = 52, against 48 with segments off.
    EXPECT_EQ(Width(L"a[bc]d"), 8 + 4 * 9 + 8);
    EXPECT_EQ(Width(L"a[bc]d", false), 6 * 8);
    EXPECT_EQ(Width(L"a[b\"c]d"), 8 + 5 * 9 + 8);  // a quote inside a label opens nothing
    EXPECT_EQ(Width(L"\"x[y\"z"), 5 * 8 + 8);       // nor does a '[' inside a comment
    EXPECT_EQ(Width(L"x[open"), 8 + 5 * 9);        // an open label reaches to the end
}

TEST_F(SegmentMeasuring, AnOpenLabelEndsAtTheMeasuredCount) {
    // Count 3 cuts the text to "a[b", giving 8 + 18 = 26 although the string goes on.
    EXPECT_EQ(measurer.MeasureSegmentedText(L"a[bc]d", 3, true).width, 8 + 2 * 9);
    // Afterwards the plain font is selected again.
    EXPECT_EQ(measurer.MeasureText(L"zz", 2).width, 16);
}

TEST_F(SegmentMeasuring, OutputDeviceSumsSingleCharacters) {
    measurer.SetSumsCharacters(true);
    const long long before = measurer.Runs();
    EXPECT_EQ(Width(L"a[bc]d"), 8 + 4 * 9 + 8);
    EXPECT_EQ(measurer.Runs() - before, 6);
    measurer.SetSumsCharacters(false);
    const long long again = measurer.Runs();
    Width(L"a[bc]d");
    // Without summing, each segment is one run: "a", "[bc]" and "d".
    EXPECT_EQ(measurer.Runs() - again, 3);
}

// Records what it is asked to measure, brackets and all.
class RecordingMeasurer : public MonospaceMeasurer {
public:
    using MonospaceMeasurer::MonospaceMeasurer;
    TextExtent RunExtent(const wchar_t* text, unsigned count) override {
        measured.emplace_back(text, count);
        return MonospaceMeasurer::RunExtent(text, count);
    }
    std::vector<std::wstring> measured;
};

TEST(TextMeasurer, LabelPartsAreTheSegmentsTheyStandFor) {
    for (const std::wstring& label : {std::wstring(L"[v_max]"), L"[" + std::wstring(70, L'v') + L"_i]"}) {
        RecordingMeasurer measurer{12, L'3', L'0'};
        const auto index = static_cast<unsigned>(label.find(L'_'));
        const auto length = static_cast<unsigned>(label.size());
        const TextMeasurer::LabelWidths widths = measurer.MeasureLabel(label.c_str(), index, length);
        // Checked before the MeasureSegment calls below, because the recorder goes on collecting.
        ASSERT_EQ(measurer.measured.size(), 3u);
        // Brackets are measured as blanks: "[v_max]" has index 2 and gives " v", " v_" and " v_max
        // ".
        const std::wstring blanked = L" " + label.substr(1, length - 2) + L" ";
        EXPECT_EQ(measurer.measured[0], blanked.substr(0, index));
        EXPECT_EQ(measurer.measured[1], blanked.substr(0, index + 1));
        EXPECT_EQ(measurer.measured[2], blanked);
        EXPECT_EQ(widths.beforeIndex, measurer.MeasureSegment(label.c_str(), index, false).width);
        EXPECT_EQ(widths.throughIndex, measurer.MeasureSegment(label.c_str(), index + 1, false).width);
        EXPECT_EQ(widths.whole, measurer.MeasureSegment(label.c_str(), length, true).width);
        EXPECT_EQ(measurer.MeasureText(L"zz", 2).width, 16);  // the plain font is selected again
    }
}

TEST_F(SegmentMeasuring, SizedCodesChangeThePlainFont) {
    measurer.SelectFormatFont(L'q', 24, false);  // bold, 24 points
    EXPECT_EQ(measurer.MeasureText(L"a", 1).width, 17);
    measurer.SelectFormatFont(L'P', 24, false);  // a page break carries no size
    // Falling from 17 back to 8 shows that the previous call's bold and size do not linger.
    EXPECT_EQ(measurer.MeasureText(L"a", 1).width, 8);
}

}  // namespace
