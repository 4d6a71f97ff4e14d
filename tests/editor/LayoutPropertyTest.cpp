// Properties that every successful layout keeps, over the stated examples and generated terms.

#include "LayoutSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace layout_test;

// Random terms from a small grammar: names, numbers, labels, calls, brackets, the five
// operators and the two two-dimensional ones.
class TermGenerator {
public:
    // A fixed seed repeats the same terms on every call within one build. Another standard library
    // may yield other terms, since it may map the engine's numbers to a range differently.
    explicit TermGenerator(unsigned seed) : random_(seed) {}

    // Operands and operators alternate, and only Operand raises the depth when it nests. From
    // depth 4 on Operand returns atoms alone, so generated brackets and calls nest at most four
    // deep and the recursion ends.
    std::wstring Term(int depth) {
        std::wstring term = Operand(depth);
        const int operators = Pick(0, depth > 2 ? 1 : 4);
        for (int i = 0; i < operators; ++i) {
            // A repeated entry doubles its chance: fractions and powers matter most to a
            // two-dimensional layout. The last entry starts a denominator with a sign. Pick's
            // upper bound must follow the length of this list.
            static const wchar_t* const ops[] = {L"+", L"-", L"*", L"/", L"\\", L"^", L"\\", L"^", L" + ", L"\\-"};
            term += ops[Pick(0, 9)];
            term += Operand(depth);
        }
        return term;
    }

private:
    std::wstring Operand(int depth) {
        static const wchar_t* const atoms[] = {L"a", L"x", L"b2", L"12", L"3.5", L"[v_max]", L"[a*b]", L"pi", L"1 1\\2", L"'q'"};
        // Kinds 0 to 2 have no case of their own and fall to the default, so half of the picks
        // above the depth limit are atoms.
        const int kind = depth > 3 ? 0 : Pick(0, 5);
        switch (kind) {
        case 3: return L"(" + Term(depth + 1) + L")";
        case 4: return L"sin(" + Term(depth + 1) + L")";
        case 5: return L"max(" + Term(depth + 1) + L"," + Term(depth + 1) + L")";
        default: return atoms[Pick(0, 9)];
        }
    }
    // Both bounds are included, so an index into a list of ten needs 0 and 9.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::mt19937 random_;
};

// Hand-written terms come first, then two very long ones, then 1500 generated ones. The generator
// is local and seeded anew, so each call returns the same list and every pane setting is tested on
// the same terms.
std::vector<std::wstring> Corpus() {
    std::vector<std::wstring> corpus = {
        L"a\\b", L"x^2", L"(a+b)\\c", L"(a+b)*(c+d)\\e", L"a*b\\c", L"x^2\\3", L"a\\-b", L"[v_max]+1",
        L"a\\(b\\c)", L"(a\\b)\\(c\\d)", L"x^(y^2)", L"x^(1\\2)", L"(1\\2)^x", L"e^(-x^2\\2)",
        L"\"note\" a\\b", L"a\\b \"open", L"1\\(1+1\\(1+1\\(1+1\\x)))", L"((a\\b)\\c)\\d",
        L"[s_1]\\[s_2]+[t_x]^2", L"sin(x)^2+cos(x)^2", L"a\\b\\c", L"2^x^y", L"(a^2)2^(b)",
        L"8((())^0(y))^()",
    };
    std::wstring sum;
    for (int i = 0; i < 40; ++i) sum += (i ? L"+" : L"") + std::wstring(L"a\\(b+1)");
    corpus.push_back(sum);  // more than 129 elements: index characters of every value
    std::wstring powers;
    for (int i = 0; i < 60; ++i) powers += (i ? L"*" : L"") + std::wstring(L"x^(2\\3)");
    corpus.push_back(powers);
    TermGenerator generator(1234);
    for (int i = 0; i < 1500; ++i) corpus.push_back(generator.Term(0));
    return corpus;
}

// The character the display string shows for a term character.
bool ShownAs(wchar_t termChar, wchar_t shown) {
    // A replacement is allowed but not demanded: '(' may show as itself or as a blank. So x^2
    // passes both as "x^2" and as "x 2", while a changed letter or digit fails.
    if (termChar == shown) return true;
    switch (termChar) {
    case L'(':
    case L')':
    case L'^':
    case L'_': return shown == L' ';
    case L'*': return shown == 0x00B7;
    default: return false;
    }
}

// Compares entries 0 to count, both included, so the caller decides whether entries behind the
// last element count as well.
bool SameRecord(const BruchType& a, const BruchType& b, int count) {
    for (int n = 0; n <= count; ++n)
        if (a.levels[n] != b.levels[n] || a.xPositions[n] != b.xPositions[n] ||
            a.extentAbove[n] != b.extentAbove[n] || a.extentBelow[n] != b.extentBelow[n] ||
            a.bracketGroup[n] != b.bracketGroup[n])
            return false;
    return a.displayText == b.displayText.c_str() && a.width == b.width && a.noLayout == b.noLayout &&
           a.errorColumn == b.errorColumn;
}

// Refused terms are skipped, so the counts checked at the end keep the test from passing on
// nothing. Each setting sees 24 written, 2 long and 1500 generated terms, 4578 layouts in all, of
// which more than 2000 must succeed.
TEST(LayoutProperties, SuccessfulLayoutsKeepTheDisplayInvariants) {
    int laidOut = 0, large = 0, outOfOrder = 0, outside = 0;
    std::wstring firstOutside;
    const LineLayoutSettings settings[] = {Pane(false, false), Pane(true, false), Pane(false, true)};
    for (const LineLayoutSettings& options : settings) {
        for (const std::wstring& term : Corpus()) {
            SCOPED_TRACE(std::string(term.begin(), term.end()));
            const BruchType line = LayOut(term, options);
            if (line.noLayout) continue;
            ++laidOut;

            const std::wstring columns = Columns(line);
            // With the markers taken out, the display string has exactly one column per term
            // character. Stopping here on a mismatch also keeps the loop below inside the string.
            ASSERT_EQ(columns.size(), term.size());
            for (std::size_t i = 0; i < term.size(); ++i)
                ASSERT_TRUE(ShownAs(term[i], columns[i])) << "column " << i;

            std::vector<int> order = MarkerOrder(line);
            const int count = static_cast<int>(order.size());
            if (count > 129) ++large;
            if (!std::is_sorted(order.begin(), order.end())) {
                // Only a fraction below the main row is shown in another order than laid out:
                // its denominator is laid out first.
                ++outOfOrder;
                // Levels grow downwards, with 0 for the main row. At least one bar must have an
                // element in front of it at level 1 or lower on the page, or the changed order has
                // no explanation.
                const std::vector<unsigned> bars = BarPositions(line);
                EXPECT_TRUE(std::any_of(bars.begin(), bars.end(), [&](unsigned bar) {
                    return line.levels[DisplayString::ElementAt(line.displayText, bar - 3)] >= 1;
                }));
            }
            // Once sorted, the markers must read 1, 2, 3 up to count. A missing element leaves a
            // gap and a doubled one repeats a number, so either fails the comparison.
            std::sort(order.begin(), order.end());
            for (int n = 1; n <= count; ++n) ASSERT_EQ(order[n - 1], n);

            // A bar is a single character with a marker directly on each side. The length check
            // comes first because the subtraction is unsigned and would wrap for a bar near the
            // start.
            for (unsigned bar : BarPositions(line)) {
                ASSERT_GE(bar, DisplayString::MarkerLength);
                EXPECT_GE(DisplayString::ElementAt(line.displayText, bar - DisplayString::MarkerLength), 1);
                EXPECT_GE(DisplayString::ElementAt(line.displayText, bar + 1), 1);
            }

            // Element 1 carries the extents of the whole line. An element beyond them is only
            // counted and reported, not failed, and the break counts each line once.
            for (int n = 1; n <= count; ++n) {
                if (line.levels[n] < -line.extentAbove[1] || line.levels[n] > line.extentBelow[1]) {
                    if (outside++ == 0) firstOutside = term;
                    break;
                }
            }

            // Classifying a copy that already holds a layout must give the same record, so nothing
            // left in the arrays may influence the result.
            BruchType again = line;
            MonospaceMeasurer measurer;
            LineClassifier(measurer, options).Classify(again);
            ASSERT_TRUE(SameRecord(line, again, count));
        }
    }
    EXPECT_GT(laidOut, 2000);
    EXPECT_GE(large, 2);
    std::cout << "laid out " << laidOut << ", over 129 elements " << large
              << ", markers out of element order " << outOfOrder << ", element outside the line "
              << outside << (outside ? " first: " + std::string(firstOutside.begin(), firstOutside.end()) : "")
              << "\n";
}

// The layout keeps its working buffers, and what it found out about built-in names, from line
// to line: a line laid out after many others, failed ones among them, gets the record it gets
// on its own.
TEST(LayoutProperties, OneClassifierForManyLinesGivesEveryLineItsOwnRecord) {
    std::vector<std::wstring> corpus = Corpus();
    // These names share beginnings or differ only in case, which would expose a remembered answer
    // applied to the wrong name. The unbalanced terms leave the shared classifier after a failure.
    for (const wchar_t* names : {L"sinh(x)^2+sin(x)", L"SIN(x)\\Sinh(x)", L"sqrt(x)\\sqr(x)+sq(x)",
                                 L"arsinh(x)^xc(x)", L"xl\\x+y", L"a\\(b", L"[a_b\\c", L"1\\(2))"})
        corpus.push_back(names);
    const LineLayoutSettings options = Pane(true, false);
    MonospaceMeasurer measurer;
    LineClassifier shared(measurer, options);
    // The second round runs backwards, so lines meet other predecessors than in the first and
    // leftovers from a longer or failed line show up in either direction.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t k = 0; k < corpus.size(); ++k) {
            const std::wstring& term = corpus[round == 0 ? k : corpus.size() - 1 - k];
            SCOPED_TRACE(std::string(term.begin(), term.end()));
            // The record is new for each term, so only the shared classifier can carry anything
            // over from earlier lines.
            BruchType line;
            line.text = term.c_str();
            shared.Classify(line);
            const BruchType alone = LayOut(term, options);
            // The bound is the largest array size and not the number of elements, so stale entries
            // behind the last element make the records differ too.
            const std::size_t entries = std::max({line.levels.Size(), line.xPositions.Size(),
                                                  line.extentAbove.Size(), line.extentBelow.Size(),
                                                  line.bracketGroup.Size(), alone.levels.Size(),
                                                  alone.xPositions.Size(), alone.extentAbove.Size(),
                                                  alone.extentBelow.Size(), alone.bracketGroup.Size()});
            ASSERT_TRUE(SameRecord(line, alone, static_cast<int>(entries)));
        }
    }
}

}  // namespace
