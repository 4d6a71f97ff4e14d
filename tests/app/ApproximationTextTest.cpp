/*
 * Checks the texts made from points and graphs, largely by reading them back with the program's
 * own classes. Fitted exponentials are evaluated by the parser at the points they came from, and
 * points picked from a graph are read again by FuGenObj. Where nothing can be fitted, the expected
 * answer is an empty text. The notation passed to a writer must also suit the reader, since it
 * sets the separators.
 */
#include "app/ApproximationText.h"

#include "expr/FuGenObj.h"
#include "expr/GraphDataObj.h"
#include "expr/ParserBaseObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

NaeherungDataType ThreePoints(const wchar_t* x1, const wchar_t* x2, const wchar_t* y1,
                              const wchar_t* y2, const wchar_t* y3) {
    NaeherungDataType data;
    data.XStr[0] = x1;
    data.XStr[1] = x2;
    data.XStr[2] = L"999";  // never read: the third point is always equidistant
    data.YStr[0] = y1;
    data.YStr[1] = y2;
    data.YStr[2] = y3;
    data.Mode = 1;
    return data;
}

// The generated text evaluated by the program's own parser.
double Evaluate(const ZTPStr& term, double x) {
    ParserDoubleObj parser;
    return parser.EvaluateText(term.c_str(), x);
}

TEST(ThreePointExponential, PassesThroughTheThreeEquidistantPoints) {
    const ZahlFormatObj notation(DefaultNumListFormat);
    // In the second case the steps are -3 and -1, a ratio of 1/3, so the curve runs towards 5.5:
    // the distances 4.5, 1.5 and 0.5 shrink by that ratio. In the third the ratio is 3 and the
    // offset -4.
    const struct {
        const wchar_t *x1, *x2, *y1, *y2, *y3;
    } cases[] = {{L"0", L"1", L"1", L"2", L"4"},
                 {L"2", L"3.5", L"10", L"7", L"6"},
                 {L"-1", L"1", L"-3", L"-1", L"5"}};
    for (const auto& c : cases) {
        const ZTPStr text = ThreePointExponential(notation, ThreePoints(c.x1, c.x2, c.y1, c.y2, c.y3), true);
        ASSERT_NE(0u, text.Length()) << c.y3;
        const double x1 = std::wcstod(c.x1, nullptr);
        const double x2 = std::wcstod(c.x2, nullptr);
        // Numbers in a text have limited digits, as 693.147m for ln 2 below shows, so the curve is
        // compared within 0.001.
        EXPECT_NEAR(std::wcstod(c.y1, nullptr), Evaluate(text, x1), 1e-3);
        EXPECT_NEAR(std::wcstod(c.y2, nullptr), Evaluate(text, x2), 1e-3);
        // The third x lies one more step behind the second: 2 and 3.5 give 5.
        EXPECT_NEAR(std::wcstod(c.y3, nullptr), Evaluate(text, 2 * x2 - x1), 1e-3);
    }
    // Doubling with every step: no offset, factor 1, coefficient ln 2.
    const ZTPStr doubling = ThreePointExponential(notation, ThreePoints(L"0", L"1", L"1", L"2", L"4"), false);
    EXPECT_STREQ(L"0+1*exp(693.147m*(x+0))", doubling.c_str());  // compact mode, SI prefix
}

TEST(ThreePointExponential, RefusesWhatNoExponentialFits) {
    const ZahlFormatObj notation(DefaultNumListFormat);
    // An exponential through equidistant points needs a ratio of the two y steps that is positive
    // and not 1. 1, 2, 3 gives 1; 1, 2, -5 gives -7; and 1, 2 with 1e400 read as 0 gives -2. Equal
    // x values leave no step at all.
    const struct {
        const wchar_t *x1, *x2, *y1, *y2, *y3;
    } cases[] = {
        {L"0", L"1", L"1", L"2", L"3"},        // on a line
        {L"0", L"1", L"1", L"2", L"3.0015"},   // nearly on a line
        {L"0", L"1", L"5", L"5", L"5"},        // constant
        {L"2", L"2", L"1", L"2", L"4"},        // equal x values
        {L"0", L"1", L"1", L"2", L"-5"},       // no real exponential
        {L"0", L"1", L"1", L"1", L"4"},        // no step between the first two
        {L"0", L"1", L"1", L"2", L"1e400"},    // unreadable: read as 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(0u, ThreePointExponential(notation, ThreePoints(c.x1, c.x2, c.y1, c.y2, c.y3), true).Length())
            << c.x1 << " " << c.y2 << " " << c.y3;
}

// Point i lies at x = i with 10 * i as its first y value. The second value, 1, must not show up in
// the texts.
GraphDataObj GraphOf(unsigned n) {
    GraphDataObj graph;
    graph.ResizeStorage(n);
    graph.SetPointCount(n);
    for (unsigned i = 0; i < n; ++i) {
        graph.X[i] = i;
        graph.Y[i] = {10.0 * i, 1.0};
    }
    return graph;
}

// Both ends are kept and the index steps are equal: 4 of 10 points are numbers 0, 3, 6 and 9. A
// single wanted point is the first one. Each point in the text is followed by a blank.
TEST(GraphPointsText, SpreadsTheChosenNumberEvenlyOverTheGraphWithBothEnds) {
    const ZahlFormatObj notation(ZahlFormatObj::NumListFormat(L";", L",", 2));
    const struct {
        unsigned points;
        int32_t wanted;
        const wchar_t* text;
        int32_t kept;
    } cases[] = {
        {5, 20, L"0;0 1;10 2;20 3;30 4;40 ", 5},  // fewer points than wanted: all, record lowered
        {11, 3, L"0;0 5;50 10;100 ", 3},
        {10, 4, L"0;0 3;30 6;60 9;90 ", 4},
        {3, 2, L"0;0 2;20 ", 2},
        {0, 5, L"", 0},
        {4, 1, L"0;0 ", 1},
    };
    for (const auto& c : cases) {
        // GraphPointsText lowers the number it is given when the graph has fewer points, so it
        // gets a copy that is checked afterwards.
        int32_t wanted = c.wanted;
        EXPECT_STREQ(c.text, GraphPointsText(GraphOf(c.points), wanted, notation).c_str()) << c.points;
        EXPECT_EQ(c.kept, wanted) << c.points;
    }
    // The text reads back as the same points.
    int32_t wanted = 4;
    FuGenObj reader(notation);
    // The blank behind the last point must not keep the reader from accepting the text.
    ASSERT_TRUE(reader.ReadPoints(GraphPointsText(GraphOf(10), wanted, notation).c_str()));
    EXPECT_EQ((std::vector<double>{0, 30, 60, 90}), reader.Points.Y);
}

TEST(ApproximationLine, NameOnlyWhenGivenAndNoLeadingBlanks) {
    EXPECT_EQ(L"\r\n[f] = 2*x+1\r\n", ApproximationLine(L"f", L"  2*x+1"));
    EXPECT_EQ(L"\r\n2*x+1\r\n", ApproximationLine(L"", L"2*x+1"));
}

// Degenerate point lists never yield a function text from the generator.
TEST(ApproximationGenerator, DegeneratePointsGiveNoText) {
    const ZahlFormatObj notation(DefaultNumListFormat);
    FuGenObj one(notation);
    // A single point is already refused on reading; the cases below can be read but give no
    // function.
    EXPECT_FALSE(one.ReadPoints(L"1,2"));
    const struct {
        const wchar_t* points;
        int kind;
    } cases[] = {{L"1,2 1,3", 0}, {L"1,2 1,3 1,4", FuGenObj::Linear}};
    // Kind 0 asks for the polynomial, another value for that regression. Both lists have points
    // that share x = 1, through which no function of x can pass.
    for (const auto& c : cases) {
        FuGenObj generator(notation);
        ASSERT_TRUE(generator.ReadPoints(c.points));
        const ZTPStr text = c.kind == 0 ? generator.PolynomialText() : generator.RegressionText(c.kind);
        EXPECT_EQ(0u, text.Length()) << c.points << " " << text.c_str();
    }
}

}  // namespace
