#include "LayoutSupport.h"

#include "editor/BruchCalcObj.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace layout_test;

constexpr wchar_t Dot = 0x00B7;

TEST(BruchCalcObj, SimpleFractionStandsOverAndUnderItsBar) {
    const BruchType line = LayOut(L"ab\\c");
    ASSERT_EQ(line.noLayout, 0);
    EXPECT_EQ(Columns(line), L"ab\\c");
    const int numerator = ElementOf(line, L"ab");
    const int denominator = ElementOf(line, L"c");
    EXPECT_EQ(line.levels[numerator], -1);
    EXPECT_EQ(line.levels[denominator], 1);
    EXPECT_EQ(line.extentAbove[1], 1);  // four units high
    EXPECT_EQ(line.extentBelow[1], 1);
    EXPECT_EQ(line.width, 2 * CharWidth);  // as wide as the wider part
    EXPECT_EQ(line.xPositions[numerator], 0);
    EXPECT_EQ(line.xPositions[denominator], CharWidth / 2);  // the narrower part centred

    // The bar runs from the element in front of the marker to the one behind it, on the row.
    const std::vector<unsigned> bars = BarPositions(line);
    ASSERT_EQ(bars.size(), 1u);
    const unsigned bar = bars[0];
    const int barStart = DisplayString::ElementAt(line.displayText, bar - 3);
    const int barEnd = DisplayString::ElementAt(line.displayText, bar + 1);
    EXPECT_EQ(barEnd, barStart + 1);
    EXPECT_EQ(line.levels[barStart], 0);
    EXPECT_EQ(line.xPositions[barStart], 0);
    EXPECT_EQ(line.xPositions[barEnd], 2 * CharWidth);
}

TEST(BruchCalcObj, PowerRaisesItsExponent) {
    const BruchType line = LayOut(L"x^2");
    ASSERT_EQ(line.noLayout, 0);
    EXPECT_EQ(Columns(line), L"x 2");
    EXPECT_EQ(line.levels[ElementOf(line, L"x")], 0);
    EXPECT_EQ(line.levels[ElementOf(line, L"2")], -1);
    EXPECT_EQ(line.xPositions[ElementOf(line, L"2")], CharWidth);
    EXPECT_EQ(line.extentAbove[1], 1);  // three units high
    EXPECT_EQ(line.extentBelow[1], 0);
}

TEST(BruchCalcObj, BracketsAroundOperandsDisappearUnlessAllAreShown) {
    EXPECT_EQ(Columns(LayOut(L"(a+b)\\c")), L" a+b \\c");
    EXPECT_EQ(Columns(LayOut(L"(a+b)\\c", Pane(false, true))), L"(a+b)\\c");
    EXPECT_EQ(Columns(LayOut(L"x^(a+b)")), L"x  a+b ");
    EXPECT_EQ(Columns(LayOut(L"a\\(b)")), L"a\\ b ");
    EXPECT_EQ(Columns(LayOut(L"sin(x)\\2")), L"sin(x)\\2");  // a call keeps its brackets
}

// Parentheses are drawn as tall as the group they open reaches, which the line keeps.
TEST(BruchCalcObj, ParenthesesAroundAFractionReachAboveAndBelowTheRow) {
    const BruchType line = LayOut(L"x+(a\\b)");
    ASSERT_EQ(line.noLayout, 0);
    const int open = ElementOf(line, L"(");
    ASSERT_GT(open, 1);
    EXPECT_EQ(line.bracketGroup[open], open);
    EXPECT_EQ(line.extentAbove[open], 1);
    EXPECT_EQ(line.extentBelow[open], 1);
}

TEST(BruchCalcObj, OnlyTheLastOperandBeforeTheOperatorIsTheNumerator) {
    const BruchType line = LayOut(L"(a+b)*(c+d)\\e");
    ASSERT_EQ(line.noLayout, 0);
    EXPECT_EQ(Columns(line), std::wstring(L"(a+b)") + Dot + L" c+d \\e");
    EXPECT_EQ(line.levels[ElementOf(line, L"(a+b)")], 0);
    EXPECT_EQ(line.levels[ElementOf(line, L" c+d ")], -1);
    EXPECT_EQ(line.levels[ElementOf(line, L"e")], 1);
}

TEST(BruchCalcObj, ProductBeforeAFractionShowsACentredDot) {
    const BruchType line = LayOut(L"a*b\\c");
    EXPECT_EQ(Columns(line), std::wstring(L"a") + Dot + L"b\\c");
    EXPECT_EQ(line.levels[ElementOf(line, L"a")], 0);
    EXPECT_EQ(line.levels[ElementOf(line, L"b")], -1);
    // A '*' inside a label stays.
    EXPECT_EQ(Columns(LayOut(L"[a*b]*c")), std::wstring(L"[a*b]") + Dot + L"c");
}

TEST(BruchCalcObj, OperandsWithoutOperatorsAreLaidOutAsWritten) {
    // Operands holding separators, products, labels and names in apostrophes, but no operator
    // of their own: all of their text stands on the operand's level.
    const BruchType list = LayOut(L"1\\(a,b)");
    ASSERT_EQ(list.noLayout, 0);
    EXPECT_EQ(Columns(list), L"1\\ a,b ");
    EXPECT_EQ(list.levels[ElementOf(list, L" a,b ")], 1);  // its hidden bracket leads

    const BruchType product = LayOut(L"x^(a*[b])");
    ASSERT_EQ(product.noLayout, 0);
    EXPECT_EQ(Columns(product), std::wstring(L"x  a") + Dot + L"[b] ");
    EXPECT_EQ(product.levels[ElementOf(product, std::wstring(L" a") + Dot)], -1);

    // A name in apostrophes is one token: the bracket in it neither opens a group nor lets the
    // operand's own brackets be hidden.
    const BruchType quoted = LayOut(L"1\\('p(q'+r)");
    ASSERT_EQ(quoted.noLayout, 0);
    EXPECT_EQ(Columns(quoted), L"1\\('p(q'+r)");

    // A label index inside an operand is still lowered below the operand's level.
    const BruchType index = LayOut(L"a\\([k_2]+x)", Pane(true));
    ASSERT_EQ(index.noLayout, 0);
    EXPECT_EQ(Columns(index), L"a\\ [k 2]+x ");
    EXPECT_EQ(index.levels[ElementOf(index, L" [k ")], 1);
    EXPECT_EQ(index.levels[ElementOf(index, L"2]")], 2);
}

TEST(BruchCalcObj, SecondOperatorDirectlyBehindIsPlainText) {
    const BruchType line = LayOut(L"x^2\\3");
    ASSERT_EQ(line.noLayout, 0);
    EXPECT_EQ(Columns(line), L"x 2\\3");
    EXPECT_EQ(line.levels[ElementOf(line, L"\\3")], 0);
    EXPECT_EQ(line.extentBelow[1], 0);
}

TEST(BruchCalcObj, SignedDenominatorAndMixedNumbers) {
    const BruchType signedLine = LayOut(L"a\\-b");
    EXPECT_EQ(signedLine.levels[ElementOf(signedLine, L"-b")], 1);
    const BruchType mixed = LayOut(L"1 1\\2+x");
    ASSERT_EQ(mixed.noLayout, 0);
    EXPECT_EQ(Columns(mixed), L"1 1\\2+x");
    EXPECT_EQ(mixed.extentAbove[1], 0);  // one number on the main row
    EXPECT_EQ(mixed.extentBelow[1], 0);
}

TEST(BruchCalcObj, SyntaxErrorsLeaveTheLinePlainWithTheirColumn) {
    struct Case {
        std::wstring text;
        EditMode mode;
        int column;
    } cases[] = {
        {L"a--b", EditMode::EquationsPane, 2},      {L"a*/b", EditMode::EquationsPane, 2},
        {L"a^*b", EditMode::EquationsPane, 2},      {L"a]b", EditMode::EquationsPane, 1},
        {L"x!", EditMode::EquationsPane, 1},        {L"f(x)=a]b", EditMode::FunctionEditor, 6},
        {L"a\\", EditMode::EquationsPane, 2},       {L"a+[b", EditMode::EquationsPane, 2},
        {L"y=(\\b)", EditMode::FunctionEditor, 3},  {L"a+)", EditMode::EquationsPane, 2},
        {L"1e+", EditMode::EquationsPane, 0},
        // A number of ten digits does not read, also as a whole exponent or denominator.
        {L"x^1234567890", EditMode::EquationsPane, 2}, {L"a\\b1234567890", EditMode::EquationsPane, 3},
        // A term that ends with an operator makes every pass after the first start behind one.
        {L"a\\b+c-", EditMode::EquationsPane, 3},
        // The error furthest on is found before the operands in front of it are laid out.
        {L"(a^)\\b+]", EditMode::EquationsPane, 7},
    };
    for (const Case& c : cases) {
        LineLayoutSettings settings = Pane();
        settings.editMode = c.mode;
        const BruchType line = LayOut(c.text, settings);
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(line.noLayout, 1);
        EXPECT_EQ(line.errorColumn, c.column);
        EXPECT_TRUE(line.displayText.IsEmpty());
    }
}

TEST(BruchCalcObj, LeftOperandNeverLiesBehindItsOperator) {
    // The scan of the first operator looked ahead to the '(' behind the second '^'; the next
    // pass must not take that bracket as the second operator's left operand.
    const std::wstring text = L"8((())^0(y))^()";
    for (const bool all : {false, true}) {
        const BruchType line = LayOut(text, Pane(false, all));
        ASSERT_EQ(line.noLayout, 0);
        EXPECT_EQ(Columns(line), L"8((()) 0(y))^()");
    }
}

TEST(BruchCalcObj, OpenBracketsAtTheEndMakeThePlainLineWithoutError) {
    for (const wchar_t* text : {L"f(x)=(x+1", L"1+(a\\b", L"(x^2"}) {
        const BruchType line = LayOut(text);
        EXPECT_EQ(line.noLayout, 1);
        EXPECT_EQ(line.errorColumn, 0);
    }
}

TEST(BruchCalcObj, LabelIndexIsLoweredHalfALine) {
    const BruchType line = LayOut(L"[v_max]+1", Pane(true));
    ASSERT_EQ(line.noLayout, 0);
    EXPECT_EQ(Columns(line), L"[v max]+1");
    const int base = ElementOf(line, L"[v ");
    const int index = ElementOf(line, L"max]");
    EXPECT_EQ(line.levels[index], line.levels[base] + 1);
    EXPECT_EQ(line.extentBelow[1], 1);  // the line gains a unit below
    EXPECT_EQ(line.extentAbove[1], 0);
    // Without the option the label is plain text of the main row.
    const BruchType plain = LayOut(L"[v_max]+1");
    EXPECT_EQ(Columns(plain), L"[v_max]+1");
    EXPECT_EQ(plain.extentBelow[1], 0);
}

std::wstring NestedPowers(int depth) {
    std::wstring text;
    for (int i = 0; i < depth; ++i) text += L"x^(";
    text += L"x";
    return text + std::wstring(depth, L')');
}

TEST(BruchCalcObj, NestingLimit) {
    const BruchType deep = LayOut(NestedPowers(BruchCalcObj::MaxDepth - 1));
    EXPECT_EQ(deep.noLayout, 0);
    EXPECT_EQ(deep.extentAbove[1], BruchCalcObj::MaxDepth - 1);

    const BruchType tooDeep = LayOut(NestedPowers(BruchCalcObj::MaxDepth));
    EXPECT_EQ(tooDeep.noLayout, 1);
    // The group that goes too deep is the last exponent, which begins at its '('.
    EXPECT_EQ(tooDeep.errorColumn, 3 * BruchCalcObj::MaxDepth - 1);
}

TEST(BruchCalcObj, ElementLimitFailsCleanly) {
    // Every bracket opens an element, and so does the text behind every closing one.
    const int pairs = BruchCalcObj::MaxElements / 2 + 10;
    const std::wstring text = std::wstring(pairs, L'(') + L"a" + std::wstring(pairs, L')') + L"+b";
    const BruchType line = LayOut(text);
    EXPECT_EQ(line.noLayout, 1);
    EXPECT_GT(line.errorColumn, 0);

    const std::wstring fits = std::wstring(100, L'(') + L"a" + std::wstring(100, L')');
    EXPECT_EQ(LayOut(fits).noLayout, 0);
}

TEST(BruchCalcObj, DeepBasesFailInsteadOfExhaustingTheStack) {
    // Bases of powers nest without counting towards the depth limit.
    std::wstring text;
    for (int i = 0; i < 3000; ++i) text += L"(";
    text += L"x";
    for (int i = 0; i < 3000; ++i) text += L"^2)";
    const BruchType line = LayOut(text + L"^2");
    EXPECT_EQ(line.noLayout, 1);
}

// Lays the line out both ways and tells whether they agree in every array entry, the display
// string, the width and the error.
::testing::AssertionResult SameAsWholeScans(const std::wstring& text, bool markLabels) {
    MonospaceMeasurer measurer;
    const ZahlFormatObj format(Pane().format);
    BruchType quick;
    BruchType whole;
    quick.text = whole.text = text.c_str();
    quick.noLayout = whole.noLayout = 0;
    const int quickWidth = BruchCalcObj(measurer, quick, format, false, markLabels).Layout(0, 0);
    const int wholeWidth = BruchCalcObj(measurer, whole, format, false, markLabels).LayoutWithWholeScans(0, 0);
    auto same = [](const auto& a, const auto& b) {
        if (a.Size() != b.Size()) return false;
        for (std::size_t i = 0; i < a.Size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    };
    if (quickWidth == wholeWidth && quick.noLayout == whole.noLayout && quick.errorColumn == whole.errorColumn &&
        same(quick.levels, whole.levels) && same(quick.xPositions, whole.xPositions) &&
        same(quick.extentAbove, whole.extentAbove) && same(quick.extentBelow, whole.extentBelow) &&
        same(quick.bracketGroup, whole.bracketGroup) && quick.displayText == whole.displayText.c_str())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "length " << text.size() << ": error " << quick.errorColumn << " / "
                                         << whole.errorColumn << ", noLayout " << int(quick.noLayout) << " / "
                                         << int(whole.noLayout) << ", width " << quickWidth << " / " << wholeWidth;
}

// Long lines are laid out with scans that stop behind the operand a pass lays out, and again
// with scans that reuse what an earlier pass found further on when that fails: both must give
// what scanning on to the end in every pass gives, above all where the error mark starts.
TEST(BruchCalcObj, LongLinesLayOutAsWithWholeScans) {
    const std::vector<std::wstring> pieces = {
        L"a\\(b+1)+", L"(((a+1)))\\(((b)))-", L"x^(2\\3)*", L"[v_max]\\2+", L"sin(x)^2+", L"\"note\" a\\b+",
        L"((a\\b)\\c)^2-", L"(1\\2)^x*", L"[s_1]^[t_2]+", L"max(a,b\\c)-", L"2^x^y+", L"(a^2)2^(b)+",
    };
    // Faults that end a layout, put in at several places of a line.
    const std::vector<std::wstring> faults = {L"", L"+*", L")", L"(", L"\"open", L"^", L"a\\", L"[q"};
    std::mt19937 random(73);
    auto pick = [&random](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
    for (const std::size_t length : {40u, 400u, 4000u, 10000u}) {
        for (std::size_t f = 0; f < faults.size(); ++f) {
            std::wstring text;
            while (text.size() < length) text += pieces[pick(pieces.size())];
            if (pick(2) == 0) text.pop_back();  // some end with an operator, some do not
            const std::size_t at = f == 0 ? text.size() : pick(text.size());
            text.insert(at, faults[f]);
            for (const bool markLabels : {false, true}) {
                // Long lines are slow to lay out with whole scans: one each.
                if (length > 5000 && markLabels != (f % 2 == 1)) continue;
                EXPECT_TRUE(SameAsWholeScans(text, markLabels)) << "fault " << f << " at " << at;
            }
        }
    }
    // Short lines of loose tokens meet the rarer turns of the scanner.
    const std::vector<std::wstring> tokens = {L"a", L"b2", L"12", L"+", L"-", L"*", L"^", L"\\", L"(", L")",
                                              L" ", L"\"c\"", L"[v_1]", L"sin(", L",", L"\"", L"x^2", L"1\\2"};
    for (int i = 0; i < 5000; ++i) {
        std::wstring text;
        const std::size_t count = 4 + pick(40);
        for (std::size_t k = 0; k < count; ++k) text += tokens[pick(tokens.size())];
        EXPECT_TRUE(SameAsWholeScans(text, i % 2 == 1)) << std::string(text.begin(), text.end());
    }
    // The element limit reached before and behind a fault, inside brackets and out.
    const std::wstring many = [] {
        std::wstring text;
        for (int i = 0; i < 400; ++i) text += L"((((((a+1))))))\\((((((b))))))-";
        return text;
    }();
    ASSERT_EQ(LayOut(many).noLayout, 1);  // past the element limit
    for (const std::wstring& text : {many, L"(" + many + L"x)", many.substr(0, 3000) + L"+*" + many,
                                     many + L"+*", L"(" + many, many + L"\"open"})
        EXPECT_TRUE(SameAsWholeScans(text, false)) << text.size();
}

// Pieces of every short length are copied in fixed-size blocks that overlap: each must arrive
// whole, in order, behind what the buffer held, however the blocks fall.
TEST(BruchCalcObj, DisplayBufferKeepsEveryPieceItIsGiven) {
    const std::wstring source = L"abcdefghijklmnopqrstuvwxyz0123456789";
    for (std::size_t before : {0u, 1u, 3u}) {
        for (std::size_t length = 0; length <= 20; ++length) {
            BruchCalcObj::DisplayBuffer buffer;
            const std::wstring head(before, L'#');
            buffer.Assign(head.data(), head.size());
            buffer.Append(source.data() + 5, length);
            buffer.Push(L'|');
            const std::wstring expected = head + source.substr(5, length) + L"|";
            EXPECT_EQ(std::wstring(buffer.Data(), buffer.Size()), expected) << before << " + " << length;
        }
    }
}

}  // namespace
