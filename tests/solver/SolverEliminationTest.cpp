// The common-factor elimination: its bit sets, the weight stepping of one factor, the cases the
// search must and must not take, a value check over generated pairs, and the stop request.

#include <gtest/gtest.h>

#include "solver/BitArrObj.h"
#include "solver/FaktorenVar.h"
#include "tests/solver/SolverTestSupport.h"
#include "tests/solver/TermEvaluator.h"

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<unsigned> Members(const BitArrObj& set) {
    std::vector<unsigned> members;
    for (unsigned bit = 0; bit <= set.Mark(); ++bit)
        if (set.Has(bit)) members.push_back(bit);
    return members;
}

BitArrObj Set(std::initializer_list<unsigned> members) {
    BitArrObj set;
    for (unsigned m : members) set.Add(m);
    return set;
}

TEST(BitArrObjTest, IncrementCarriesAcrossBytesAndRaisesTheMark) {
    BitArrObj set;
    EXPECT_EQ(1u, set.ByteCount());
    EXPECT_EQ(0u, set.Mark());
    set.Increment();
    EXPECT_EQ(std::vector<unsigned>{0}, Members(set));
    set.Increment();
    EXPECT_EQ(std::vector<unsigned>{1}, Members(set));
    EXPECT_EQ(1u, set.Mark());
    for (int i = 2; i < 255; ++i) set.Increment();
    EXPECT_EQ(7u, set.Mark());
    EXPECT_EQ(8, set.CountRange(0, -1));
    set.Increment();  // 255 + 1: the carry leaves the top byte and appends one
    EXPECT_EQ(std::vector<unsigned>{8}, Members(set));
    EXPECT_EQ(2u, set.ByteCount());
    EXPECT_EQ(8u, set.Mark());
    for (int i = 0; i < 255 * 256; ++i) set.Increment();  // up to 65535 + 1
    EXPECT_EQ(std::vector<unsigned>{16}, Members(set));
    EXPECT_EQ(3u, set.ByteCount());
}

TEST(BitArrObjTest, MembersMarksAndCounts) {
    BitArrObj set = Set({3, 20});
    EXPECT_EQ(3u, set.ByteCount());  // grown by single bytes to 20 / 8 + 1
    EXPECT_EQ(20u, set.Mark());
    EXPECT_FALSE(set.Has(200));  // beyond the buffer: no member
    set.Remove(20);
    EXPECT_EQ(3u, set.Mark());  // the mark falls to the highest member left
    set.Remove(3);
    EXPECT_EQ(0u, set.Mark());
    set = Set({1, 5, 9, 12});
    EXPECT_EQ(2, set.CountRange(2, 9));
    EXPECT_EQ(2, set.CachedCount());
    EXPECT_EQ(4, set.CountRange(0, -1));
    EXPECT_EQ(3, set.CountRange(5, 400));  // beyond the mark counts to the mark
    set.LowerHighest(11);
    EXPECT_EQ(9u, set.Mark());
    EXPECT_EQ(3, set.CountRange(0, -1));  // the mark bounds every walk
}

TEST(BitArrObjTest, CommonMembersUniteAndEquals) {
    BitArrObj a = Set({2, 4, 9, 17});
    BitArrObj b = Set({4, 17, 30});
    EXPECT_EQ(4, a.FirstCommon(b, 0));
    EXPECT_EQ(17, a.FirstCommon(b, 5));
    EXPECT_EQ(-1, a.FirstCommon(b, 18));
    EXPECT_EQ(2, a.CountCommon(b, 0));
    EXPECT_EQ(1, a.CountCommon(b, 10));
    EXPECT_EQ(0, b.CountCommon(a, 18));

    BitArrObj small = Set({1});
    small.Unite(b, false);
    EXPECT_EQ((std::vector<unsigned>{1, 4, 17, 30}), Members(small));
    EXPECT_EQ(30u, small.Mark());
    BitArrObj high = Set({40});
    high.Unite(small, false);
    EXPECT_EQ(40u, high.Mark());
    high.Unite(small, true);  // taking the other's mark hides the higher member from walks
    EXPECT_EQ(30u, high.Mark());

    // Equal sets with different buffer lengths are equal; a member beyond the shorter buffer
    // is not.
    BitArrObj grown = Set({3, 60});
    grown.Remove(60);
    EXPECT_EQ(8u, grown.ByteCount());
    EXPECT_TRUE(grown.Equals(Set({3})));
    EXPECT_TRUE(Set({3}).Equals(grown));
    EXPECT_FALSE(Set({3}).Equals(Set({3, 60})));
    EXPECT_FALSE(Set({3, 60}).Equals(Set({3})));
    EXPECT_TRUE(BitArrObj().Equals(BitArrObj()));
}

class EliminationTest : public ::testing::Test {
protected:
    ParserObj parser_{ZahlFormatObj::NumListFormat(L";", L".", 1)};
    FunctionArrObj list_;
    ZTPStr trace_;
    SolverObj solver_{&list_, L"", L"", L"", SolverShorting, &parser_, &trace_, nullptr};

    struct Outcome {
        std::wstring left;
        std::wstring right;
        std::wstring conditions;
    };

    Outcome Eliminate(const std::wstring& left, const std::wstring& right) {
        ZTPStr l(left.c_str());
        ZTPStr r(right.c_str());
        solver_.errorCode = 0;
        solver_.conditionsText.Clear();
        solver_.TokeniseEquation(l, r, true);
        EXPECT_EQ(0, solver_.errorCode) << left << L" = " << right;
        solver_.EliminateCommonFactor(l, r);
        EXPECT_EQ(0, solver_.errorCode);
        Outcome out;
        out.left = solver_.RenderTerm(l);
        out.right = solver_.RenderTerm(r);
        out.conditions = solver_.conditionsText.c_str();
        return out;
    }
};

std::wstring Power(const std::wstring& label, int times) {
    std::wstring text;
    for (int i = 0; i < times; ++i) text += (i ? L"*[" : L"[") + label + L"]";
    return text;
}

// Sides of n summands in all that hold the given distinct labels, each at most once per
// summand, with [a] in every summand.
std::pair<std::wstring, std::wstring> FiveSummands(int distinct) {
    const wchar_t* others[] = {L"b", L"c", L"d", L"e", L"f", L"g", L"h"};
    std::vector<std::wstring> summands(5, L"[a]");
    for (int i = 0; i < distinct - 1; ++i) summands[i % 5] += L"*[" + std::wstring(others[i]) + L"]";
    return {summands[0] + L"+" + summands[1], summands[2] + L"+" + summands[3] + L"+" + summands[4]};
}

TEST_F(EliminationTest, CasesTheSearchTakesOrLeaves) {
    struct Case {
        std::wstring left, right, newLeft, newRight, factor;
    };
    auto five7 = FiveSummands(7);
    auto five8 = FiveSummands(8);
    std::wstring many255 = L"[a]", many256 = L"[a]", ones254 = L"1";
    for (int i = 1; i < 254; ++i) many255 += L"+[a]", ones254 += L"+1";
    many256 = many255 + L"+[a]";
    const Case cases[] = {
        {L"[a]*[x]", L"[a]*[y]", L"[x]", L"[y]", L"[a]"},
        {L"[a]*[x]+[b]*[x]", L"[a]*[y]+[b]*[y]", L"[x]", L"[y]", L"[a]+[b]"},
        {L"[x]*[x]+[x]", L"[x]*[y]", L"[x]+1", L"[y]", L"[x]"},
        {L"[a]", L"[a]", L"1", L"1", L"[a]"},
        {L"-[a]*[x]-[a]*[y]", L"[a]*[z]", L"-[x]-[y]", L"[z]", L"-[a]"},
        {L"2*[x]", L"2*[y]", L"[x]", L"[y]", L"2"},
        {L"[a]*[x]*[a]*[a]", L"[a]*[a]*[y]", L"[a]*[x]", L"[y]", L"[a]*[a]"},
        // Bracket factors and signed factors are factors like any other.
        {L"([a]+[b])*[x]", L"([a]+[b])*[y]", L"[x]", L"[y]", L"([a]+[b])"},
        {L"[x]*-[a]", L"[y]*-[a]", L"[x]", L"[y]", L"-[a]"},
        // Nothing in common, or no subset of groups that splits both sides evenly.
        {L"[a]*[x]+[b]", L"[a]*[y]", L"", L"", L""},
        {L"1*[x]", L"1*[y]", L"", L"", L""},
        // Factors that agree in their third unit but not in their whole text stay apart.
        {L"[x]*([a]+[b])", L"[y]*([a]+[c])", L"", L"", L""},
        {L"[x]*-[a]", L"[y]*[a]", L"", L"", L""},
        // The estimate: five summands with seven distinct factors are searched, eight are not.
        {five7.first, five7.second, L"[b]*[g]+[c]", L"[d]+[e]+[f]", L"[a]"},
        {five8.first, five8.second, L"", L"", L""},
        // The summand cap: 255 summands in all are read, 256 are not.
        {many255, L"[a]", ones254, L"1", L"[a]"},
        {many256, L"[a]", L"", L"", L""},
    };
    for (const Case& c : cases) {
        Outcome out = Eliminate(c.left, c.right);
        if (c.factor.empty()) {
            EXPECT_EQ(c.left, out.left);
            EXPECT_EQ(c.right, out.right);
            EXPECT_EQ(L"", out.conditions) << c.left << L" = " << c.right;
        } else {
            EXPECT_EQ(c.newLeft, out.left) << c.left << L" = " << c.right;
            EXPECT_EQ(c.newRight, out.right) << c.left << L" = " << c.right;
            EXPECT_EQ(L" Elim: " + c.factor + L" <> 0\r\n", out.conditions);
        }
    }
}

TEST_F(EliminationTest, EmptySidesWriteOnlyTheTrace) {
    ZTPStr left;
    ZTPStr right(L"[a]");
    solver_.TokeniseTerm(right, true);
    trace_.Clear();
    solver_.EliminateCommonFactor(left, right);
    solver_.EliminateCommonFactor(right, left);
    EXPECT_NE(nullptr, std::wcsstr(trace_.c_str(), L" FGK"));
    EXPECT_EQ(nullptr, std::wcsstr(trace_.c_str(), L" RAB"));
    EXPECT_TRUE(left.IsEmpty());
    EXPECT_TRUE(solver_.conditionsText.IsEmpty());
}

TEST_F(EliminationTest, AnUnbalancedBracketEliminatesNothingAndSetsNoSolverError) {
    ZTPStr left = Term(L"%2*(%3");
    ZTPStr right = Term(L"%2*%4");
    solver_.EliminateCommonFactor(left, right);
    EXPECT_EQ(L"%2*(%3", Pattern(left));
    EXPECT_EQ(L"%2*%4", Pattern(right));
    EXPECT_EQ(0, solver_.errorCode);
    EXPECT_TRUE(solver_.conditionsText.IsEmpty());
}

TEST(FaktorVarTest, WeightsStepInTheirOrder) {
    // One factor three times in summand 1 and nowhere in summand 2: every state change of the
    // summand digits overflows at once, so the weights step from call to call.
    ParserObj parser{ZahlFormatObj::NumListFormat(L";", L".", 1)};
    SumFakMatrixObj matrix(&parser, nullptr, nullptr);
    matrix.Build(Term(L"%2*%2*%2"), Term(L"%3"));
    ASSERT_EQ(1u, matrix.L);
    ASSERT_EQ(1u, matrix.R);
    FaktorenVar search(&matrix);
    ASSERT_EQ(2 * 3 * 2 * 1, search.EstimateCombinations());
    FaktorVar& a = search.factorStates[1];
    ASSERT_EQ(3, a.maxCount);
    auto pattern = [&] {
        std::vector<int> weights;
        for (int level = 0; level < 3; ++level) weights.push_back(search.weights[a.levelCopy[level]]);
        return weights;
    };
    std::vector<std::vector<int>> seen{pattern()};
    while (a.Advance(search.copySets, search))
        if (pattern() != seen.back()) seen.push_back(pattern());
    const std::vector<std::vector<int>> expected{
        {1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {2, 2, 1}, {3, 2, 1}};
    EXPECT_EQ(expected, seen);
    EXPECT_EQ((std::vector<int>{1, 1, 1}), pattern());  // back in the starting state
    EXPECT_EQ(std::vector<unsigned>{1}, Members(search.copySets[1]));
}

// --- values ---

const wchar_t* const FactorLabels[] = {L"a", L"b", L"c"};
const wchar_t* const OtherLabels[] = {L"p", L"q", L"r", L"s"};

// The labels a point's values stand for, in order.
const wchar_t* const PointLabels[] = {L"a", L"b", L"c", L"p", L"q", L"r", L"s"};

struct Summand {
    bool negative = false;
    std::wstring product;
};

class PairMaker {
public:
    explicit PairMaker(unsigned seed) : random_(seed) {}
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::vector<Summand> Sum(const wchar_t* const* labels, int labelCount, int maxSummands) {
        std::vector<Summand> sum(1 + Pick(maxSummands));
        for (Summand& s : sum) {
            s.negative = Pick(3) == 0;
            int factors = 1 + Pick(3);
            for (int f = 0; f < factors; ++f)
                s.product += (f ? L"*[" : L"[") + std::wstring(labels[Pick(labelCount)]) + L"]";
        }
        return sum;
    }
    // The summands of factor times cofactor, multiplied out cofactor summand by cofactor
    // summand.
    static std::wstring Product(const std::vector<Summand>& factor,
                                const std::vector<Summand>& cofactor) {
        std::wstring text;
        for (const Summand& c : cofactor)
            for (const Summand& f : factor) {
                bool negative = f.negative != c.negative;
                if (negative || !text.empty()) text += negative ? L"-" : L"+";
                text += f.product + L"*" + c.product;
            }
        return text;
    }

private:
    std::mt19937 random_;
};

TEST_F(EliminationTest, EachOldSideIsTheFactorTimesTheNewSide) {
    PairMaker maker(20261214);
    TermEvaluator evaluator;
    std::mt19937 random(7);
    int eliminated = 0;
    int compared = 0;
    const int pairs = 200;
    for (int p = 0; p < pairs; ++p) {
        auto factor = maker.Sum(FactorLabels, 3, 2);
        std::wstring left = PairMaker::Product(factor, maker.Sum(OtherLabels, 4, 2));
        std::wstring right = PairMaker::Product(factor, maker.Sum(OtherLabels, 4, 2));
        ZTPStr l(left.c_str());
        ZTPStr r(right.c_str());
        solver_.conditionsText.Clear();
        solver_.TokeniseEquation(l, r, true);
        ASSERT_EQ(0, solver_.errorCode);
        const std::wstring oldLeft = solver_.RenderTerm(l);
        const std::wstring oldRight = solver_.RenderTerm(r);
        solver_.EliminateCommonFactor(l, r);
        ASSERT_EQ(0, solver_.errorCode);
        const std::wstring conditions = solver_.conditionsText.c_str();
        if (conditions.empty()) {
            EXPECT_EQ(oldLeft, solver_.RenderTerm(l));
            EXPECT_EQ(oldRight, solver_.RenderTerm(r));
            continue;
        }
        ++eliminated;
        const std::wstring head = L" Elim: ", tail = L" <> 0\r\n";
        ASSERT_EQ(0u, conditions.find(head));
        ASSERT_EQ(conditions.size() - tail.size(), conditions.find(tail));
        const std::wstring common = conditions.substr(head.size(), conditions.size() - head.size() - tail.size());
        const std::wstring newLeft = solver_.RenderTerm(l);
        const std::wstring newRight = solver_.RenderTerm(r);
        for (int trial = 0; trial < 3; ++trial) {
            std::vector<double> point;
            for (int i = 0; i < 7; ++i) point.push_back(std::uniform_real_distribution<double>(0.6, 2.4)(random));
            double f, a, b, c, d;
            ASSERT_TRUE(evaluator.EvaluateAt(common, PointLabels, point, f)) << common;
            if (std::fabs(f) < 1e-3) continue;
            ASSERT_TRUE(evaluator.EvaluateAt(oldLeft, PointLabels, point, a));
            ASSERT_TRUE(evaluator.EvaluateAt(oldRight, PointLabels, point, b));
            ASSERT_TRUE(evaluator.EvaluateAt(newLeft, PointLabels, point, c));
            ASSERT_TRUE(evaluator.EvaluateAt(newRight, PointLabels, point, d));
            // Both sides are divided by the factor; when the factor's first term is negative
            // both keep their summands' signs, so both are off by the same sign and the
            // relation between them holds.
            // (taken from the side of larger value: generated sides may be 0)
            const double sign = std::fabs(a) > std::fabs(b)
                                    ? (std::fabs(a - f * c) <= std::fabs(a + f * c) ? 1.0 : -1.0)
                                    : (std::fabs(b - f * d) <= std::fabs(b + f * d) ? 1.0 : -1.0);
            EXPECT_NEAR(a, sign * f * c, 1e-9 * (1 + std::fabs(a))) << oldLeft << L" / " << common << L" -> " << newLeft;
            EXPECT_NEAR(b, sign * f * d, 1e-9 * (1 + std::fabs(b))) << oldLeft << L" -> " << newLeft << L"; " << oldRight << L" / " << common << L" -> " << newRight;
            if (common[0] != L'-') EXPECT_EQ(1.0, sign) << common;
            ++compared;
        }
    }
    // The search must find most of the planted factors.
    EXPECT_GT(eliminated, pairs / 2);
    EXPECT_GT(compared, pairs);
}

TEST_F(EliminationTest, PairsWithoutACommonFactorStayUnchanged) {
    PairMaker maker(99);
    const wchar_t* const leftLabels[] = {L"a", L"b", L"c"};
    const wchar_t* const rightLabels[] = {L"p", L"q", L"r"};
    for (int p = 0; p < 100; ++p) {
        std::wstring left = PairMaker::Product(maker.Sum(leftLabels, 3, 2), {Summand{false, L"2"}});
        std::wstring right = PairMaker::Product(maker.Sum(rightLabels, 3, 2), {Summand{false, L"3"}});
        Outcome out = Eliminate(left, right);
        EXPECT_EQ(L"", out.conditions) << left << L" = " << right;
    }
}

// --- stopping ---

TEST_F(EliminationTest, AStopFromAnotherThreadEndsALongSearchQuickly) {
    // No common factor and every state feasible: the search would run for a very long time.
    const std::wstring left = Power(L"a", 10) + L"*" + Power(L"b", 10) + L"*" + Power(L"c", 10);
    ZTPStr l(left.c_str());
    ZTPStr r(L"[d]");
    solver_.TokeniseEquation(l, r, true);
    const ZTPStr oldLeft = l;
    const ZTPStr oldRight = r;
    using Clock = std::chrono::steady_clock;
    Clock::time_point requested;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        requested = Clock::now();
        solver_.stopRequested = true;
    });
    solver_.EliminateCommonFactor(l, r);
    const auto returned = Clock::now();
    stopper.join();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(returned - requested).count(), 250);
    EXPECT_EQ(Pattern(oldLeft), Pattern(l));
    EXPECT_EQ(Pattern(oldRight), Pattern(r));
    EXPECT_TRUE(solver_.conditionsText.IsEmpty());
    EXPECT_EQ(0, solver_.errorCode);
}

}  // namespace
