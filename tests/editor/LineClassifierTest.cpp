#include "LayoutSupport.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

using namespace layout_test;

LineLayoutSettings InMode(EditMode mode) {
    LineLayoutSettings settings;
    settings.editMode = mode;
    return settings;
}

TEST(LineClassifier, TextLinesAndFormulaLinesPerEditMode) {
    struct Case {
        std::wstring text;
        EditMode mode;
        int textLine;
        int noLayout;
        std::wstring display;  // columns of the display string; empty when shown plain
    } cases[] = {
        {L"", EditMode::FunctionEditor, 1, 0, L""},
        {L" a\\b", EditMode::FunctionEditor, 1, 0, L""},
        {L"a\f1\\b", EditMode::EquationsPane, 1, 0, L""},
        {L"\fP", EditMode::FunctionEditor, 1, 0, L""},
        {L"f(x)=x^2", EditMode::FunctionEditor, 0, 0, L"f(x)=x 2"},
        {L"g(x) = a = b", EditMode::FunctionEditor, 0, 0, L"g(x) = a = b"},
        {L"f(x)=(x+1", EditMode::FunctionEditor, 0, 1, L""},
        {L"f(x)=(x+1", EditMode::EquationsPane, 0, 1, L""},
        {L"f(x)=(x+1", EditMode::DialogEditor, 0, 1, L""},
        {L"y=a\\b", EditMode::EquationsPane, 0, 0, L"y=a\\b"},
        {L"[s=1]=a^2", EditMode::FunctionEditor, 0, 0, L"[s=1]=a 2"},
    };
    for (const Case& c : cases) {
        const BruchType line = LayOut(c.text, InMode(c.mode));
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(line.textLine, c.textLine);
        EXPECT_EQ(line.noLayout, c.noLayout);
        EXPECT_EQ(line.errorColumn, 0);
        EXPECT_EQ(Columns(line), c.display);
    }
}

TEST(LineClassifier, NamePartEndsAtTheLastEqualsAtDepthZero) {
    struct Case {
        std::wstring text;
        EditMode mode;
        unsigned length;
        bool unbalanced;
    } cases[] = {
        {L"g(x) = a = b", EditMode::FunctionEditor, 11, false},
        {L"f(x=1)=y", EditMode::FunctionEditor, 7, false},
        {L"f=\"a=b\"", EditMode::FunctionEditor, 2, false},
        {L"f=[a=b]", EditMode::FunctionEditor, 2, false},
        {L"[a]=b", EditMode::FunctionEditor, 0, false},
        {L"y=b", EditMode::EquationsPane, 0, false},
        {L"y=b", EditMode::DialogEditor, 0, false},
        {L"f(x)=(x+1", EditMode::FunctionEditor, 5, true},
        {L"f(x=(1", EditMode::FunctionEditor, 0, true},
    };
    for (const Case& c : cases) {
        bool unbalanced = false;
        EXPECT_EQ(LineClassifier::NamePartLength(FormatStrObj(c.text.c_str()), c.mode, unbalanced), c.length)
            << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(unbalanced, c.unbalanced);
    }
}

TEST(LineClassifier, UnbalancedNamePartLineIsPlainWithoutErrorButThePaneReportsIt) {
    const BruchType main = LayOut(L"f(x)=(x+1", InMode(EditMode::FunctionEditor));
    EXPECT_EQ(main.noLayout, 1);
    EXPECT_EQ(main.errorColumn, 0);
    const BruchType pane = LayOut(L"f(x)=(x+1)\\", InMode(EditMode::EquationsPane));
    EXPECT_EQ(pane.noLayout, 1);
    EXPECT_EQ(pane.errorColumn, 11);
}

TEST(LineClassifier, MarkerCharactersInTheTextMakeThePlainLine) {
    // U+0001 and U+0002 only ever stand in a display string as markers; a display string that
    // copied them from the text would be read wrongly by every walker.
    for (const wchar_t* text : {L"a\\b+\"x\x0001\"", L"f(\x0002)=a\\b", L"\x0001"}) {
        const BruchType line = LayOut(text, InMode(EditMode::FunctionEditor));
        EXPECT_EQ(line.noLayout, 1);
        EXPECT_EQ(line.errorColumn, 0);
        EXPECT_TRUE(line.displayText.IsEmpty());
    }
}

TEST(LineClassifier, PlainLinesAreOneRowHighBesideTheirSizeAllowance) {
    LineLayoutSettings settings;
    const BruchType sized = LayOut(L"\fq\x18" L"big\fp\x12" L"mid", settings);
    EXPECT_EQ(sized.textLine, 1);
    EXPECT_EQ(sized.extentAbove[1], 2);  // 4 units high
    EXPECT_EQ(sized.extentBelow[1], 0);

    const BruchType broken = LayOut(L"a*/b", Pane());
    EXPECT_EQ(broken.extentAbove[1], 0);
    EXPECT_EQ(broken.extentBelow[1], 0);
    EXPECT_TRUE(broken.displayText.IsEmpty());
    EXPECT_EQ(broken.width, 4 * CharWidth);
}

TEST(LineClassifier, FractionViewOffKeepsHeightsAndMeasuresPlain) {
    for (const wchar_t* text : {L"f(x)=(a+b)\\c^2", L"y=x^(1\\2)", L" comment"}) {
        LineLayoutSettings on;
        LineLayoutSettings off;
        off.fractionView = false;
        const BruchType a = LayOut(text, on);
        const BruchType b = LayOut(text, off);
        EXPECT_EQ(a.extentAbove[1], b.extentAbove[1]);
        EXPECT_EQ(a.extentBelow[1], b.extentBelow[1]);
        EXPECT_EQ(b.width, static_cast<int>(b.text.VisibleLength()) * CharWidth);
    }
}

// A text line with format codes is as wide as drawn: each run in the font its code selects
// (bold 20 points: 14 wide; bold 24: 17; plain 18: 12; bold 12: 9), labels not set apart, in
// either view. Codes at the line's edges and one cut off by its end measure nothing.
TEST(LineClassifier, FormattedTextLinesMeasureEachRunInItsFont) {
    struct Case {
        const wchar_t* text;
        int width;
        int above;
    } cases[] = {
        {L"\fq\x14" L"Exercise sheet 3: kinematics", 28 * 14, 2},
        {L"\fq\x18" L"big\fp\x12" L"mid", 3 * 17 + 3 * 12, 2},
        {L" a\f1bold\f0 b", 2 * 8 + 4 * 9 + 2 * 8, 0},
        {L"\f3[F] = [m]\f0", 9 * 9, 0},
        {L"\fP", 0, 0},
        {L"x\f", 8, 0},
    };
    for (const bool fractionView : {true, false}) {
        LineLayoutSettings settings;
        settings.markLabels = true;
        settings.fractionView = fractionView;
        for (const Case& c : cases) {
            const BruchType line = LayOut(c.text, settings);
            SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)) + (fractionView ? "" : " (plain view)"));
            EXPECT_EQ(line.textLine, 1);
            EXPECT_EQ(line.width, c.width);
            EXPECT_EQ(line.extentAbove[1], c.above);
        }
    }
}

// Label indexes marked, labels in bold italic: 9 wide against 8 for plain characters.
class LabelFont : public ::testing::Test {
protected:
    static LineLayoutSettings Marked() {
        LineLayoutSettings settings;
        settings.markLabels = true;
        return settings;
    }
    MonospaceMeasurer measurer{12, L'3'};
    LineClassifier classifier{measurer, Marked()};
};

TEST_F(LabelFont, LabelsInTheNamePartAreMeasuredInTheLabelFont) {
    BruchType line;
    line.text = L"f[ab]=c";
    classifier.Classify(line);
    EXPECT_EQ(line.width, 8 + 4 * 9 + 8 + 8);
    EXPECT_EQ(line.xPositions[1], 8 + 4 * 9 + 8);  // the term starts behind the name part
}

// Text lines draw their labels as plain text, and measure them so.
TEST_F(LabelFont, TextLinesMeasureTheirLabelsAsPlainText) {
    struct Case {
        const wchar_t* text;
        int width;
    } cases[] = {
        {L"\f1[ab]\f0 x", 4 * 9 + 2 * 8},  // bold, then plain
        {L" [ab] x", 7 * 8},
        {L" ab x", 5 * 8},
        {L"\fq\x18[a\fP", 2 * 17},  // bold 24 points
    };
    for (const Case& c : cases) {
        BruchType line;
        line.text = c.text;
        classifier.Classify(line);
        EXPECT_EQ(line.textLine, 1);
        EXPECT_EQ(line.width, c.width) << std::string(c.text, c.text + wcslen(c.text));
    }
}

// A term the layout refuses is still a term: its labels keep their font in the plain width.
// An unbalanced name part makes the line plain before any layout, and then nothing is a label.
TEST_F(LabelFont, FailedLayoutsMeasureLabelsInTheLabelFont) {
    struct Case {
        const wchar_t* text;
        int errorColumn;
        int width;
    } cases[] = {
        {L"f=[ab]*/c", 7, 2 * 8 + 4 * 9 + 3 * 8},
        {L"f=[ab]^(c", 0, 9 * 8},
    };
    for (const Case& c : cases) {
        BruchType line;
        line.text = c.text;
        classifier.Classify(line);
        SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)));
        EXPECT_EQ(line.noLayout, 1);
        EXPECT_EQ(line.errorColumn, c.errorColumn);
        EXPECT_EQ(line.width, c.width);
    }
}

TEST(LineClassifier, LayoutStaysCachedUntilTheLineOrTheSettingsChange) {
    MonospaceMeasurer measurer;
    LineLayoutSettings settings;
    LineClassifier classifier(measurer, settings);
    BruchType line;
    line.text = L"f(x)=a\\b";
    EXPECT_TRUE(classifier.ClassifyIfChanged(line));
    EXPECT_FALSE(classifier.ClassifyIfChanged(line));
    line.text.InsertCode(0, L'1', 0);
    EXPECT_TRUE(classifier.ClassifyIfChanged(line));
    EXPECT_EQ(line.textLine, 1);
    EXPECT_FALSE(classifier.ClassifyIfChanged(line));

    settings.generation++;
    LineClassifier zoomed(measurer, settings);
    EXPECT_TRUE(zoomed.ClassifyIfChanged(line));
    EXPECT_EQ(classifier.LayoutCount(), 2);
    EXPECT_EQ(zoomed.LayoutCount(), 1);
}

}  // namespace
