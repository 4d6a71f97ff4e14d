// Every rule must keep the value of what it rewrites. Seeded random terms are rewritten and
// both texts are evaluated by the program's evaluator at random points away from zero
// divisors; this catches lost signs and factors that text comparisons miss.

#include <gtest/gtest.h>

#include "tests/solver/SolverTestSupport.h"
#include "tests/solver/TermEvaluator.h"

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// The order ties each label to the coordinate of the same position in a point. Pick(4) in Operand
// and the loop in Point both rely on there being four entries. The names stand without brackets,
// which Operand adds.
const wchar_t* const Labels[] = {L"a", L"b", L"c", L"d"};

// Term and Operand call each other to build nested sums of products, and maxDepth_ ends the
// recursion. Each call advances the generator, so an added or removed draw changes the terms that
// follow.
class RandomTerms {
public:
    RandomTerms(unsigned seed, int maxDepth) : random_(seed), maxDepth_(maxDepth) {}

    // The outermost level gets one to four summands, groups one to three. The first summand
    // carries a sign in about one case of four; later ones need one as their separator.
    std::wstring Term(int depth = 0) {
        std::wstring text;
        int summands = 1 + Pick(depth == 0 ? 4 : 3);
        for (int s = 0; s < summands; ++s) {
            if (s > 0 || Pick(4) == 0) text += Pick(2) ? L'-' : L'+';
            int factors = 1 + Pick(3);
            for (int f = 0; f < factors; ++f) {
                if (f > 0) text += Pick(4) == 0 ? L'/' : L'*';
                text += Operand(depth);
            }
        }
        return text;
    }

private:
    // Gives 0 to n - 1, so n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    // At the depth limit the kinds 0 and 1 fall through to the number branch, which then covers
    // four kinds of ten instead of two. Numbers run from 1 to 6, so no literal zero can become a
    // divisor. Only labels get an exponent, 2 or 3.
    std::wstring Operand(int depth) {
        int kind = Pick(10);
        if (kind < 2 && depth < maxDepth_) return L"(" + Term(depth + 1) + L")";
        if (kind < 4) return std::to_wstring(1 + Pick(6));
        std::wstring label = L"[" + std::wstring(Labels[Pick(4)]) + L"]";
        if (kind == 4) label += L"^" + std::to_wstring(2 + Pick(2));
        return label;
    }
    std::mt19937 random_;
    int maxDepth_;
};

// The points come from a generator of their own, so cases that are skipped and draw no points
// leave the sequence of terms unchanged.
class Values {
public:
    explicit Values(unsigned seed) : random_(seed) {}
    // Values of the labels at one point; false when the text cannot be evaluated there.
    bool Evaluate(const std::wstring& text, const std::vector<double>& point, double& value) {
        return evaluator_.EvaluateAt(text, Labels, point, value);
    }
    std::vector<double> Point() {
        std::vector<double> point;
        // Every label stays clear of zero, but a difference such as [a]-[b] can still come close
        // to it, so evaluation may fail at a point.
        for (int i = 0; i < 4; ++i) point.push_back(std::uniform_real_distribution<double>(0.6, 2.4)(random_));
        return point;
    }

private:
    TermEvaluator evaluator_;
    std::mt19937 random_;
};

// The tolerance grows with the values: near 0 it is about 1e-7, for two values of 1000 about 2e-4.
// A NaN on either side makes the comparison false.
bool Close(double a, double b) { return std::fabs(a - b) <= 1e-7 * (1.0 + std::fabs(a) + std::fabs(b)); }

struct Rule {
    const char* name;
    std::function<void(SolverObj&, ZTPStr&)> apply;
};

TEST(SolverValues, RulesKeepTheValueOfATerm) {
    ParserObj parser(ZahlFormatObj::NumListFormat(L";", L".", 1));
    FunctionArrObj equations;
    const Rule rules[] = {
        {"CollectTerms", [](SolverObj& s, ZTPStr& t) { s.CollectTerms(t); }},
        {"SumConstants", [](SolverObj& s, ZTPStr& t) { s.SumConstants(t); }},
        {"MoveFactorSigns", [](SolverObj& s, ZTPStr& t) { s.MoveFactorSigns(t); }},
        {"MergeEqualSummands", [](SolverObj& s, ZTPStr& t) { s.MergeEqualSummands(t); }},
        {"MergeRepeatedFactors", [](SolverObj& s, ZTPStr& t) { s.MergeRepeatedFactors(t); }},
        {"FactorOut", [](SolverObj& s, ZTPStr& t) { s.FactorOut(t); }},
        {"NormaliseTerm", [](SolverObj& s, ZTPStr& t) { s.NormaliseTerm(t, true); }},
        {"MultiplyBy", [](SolverObj& s, ZTPStr& t) {
             ZTPStr operand(L"[a]-2*[b]");
             // The operand must join the table that t already uses; a reset would leave the
             // indices in t pointing at other texts. Multiplying and then dividing by the same
             // operand must keep the value.
             s.TokeniseTerm(operand, false);
             s.MultiplyBy(t, L'*', operand.c_str());
             s.MultiplyBy(t, L'/', operand.c_str());
         }},
    };
    RandomTerms terms(7, 2);
    Values values(11);
    int checked = 0;
    for (int n = 0; n < 150; ++n) {
        std::wstring input = terms.Term();
        for (const Rule& rule : rules) {
            // Each rule gets a fresh solver and the original input, so neither symbols nor an
            // error code carry over from the rule before.
            SolverObj solver(&equations, L"x", L"", L"", 0, &parser, nullptr, nullptr);
            ZTPStr term(input.c_str());
            solver.TokeniseTerm(term, true);
            ASSERT_EQ(0, solver.errorCode) << input;
            rule.apply(solver, term);
            // A zero divisor met on the way, or a side multiplied out beyond what is stored.
            if (solver.errorCode == 207 || solver.errorCode == 200) continue;
            ASSERT_EQ(0, solver.errorCode) << rule.name << " " << std::string(input.begin(), input.end());
            std::wstring output = solver.RenderTerm(term);
            for (int p = 0; p < 3; ++p) {
                std::vector<double> point = values.Point();
                double before = 0, after = 0;
                // Only the input may fail to evaluate. Where it has a value, the rewritten term
                // must have one too.
                if (!values.Evaluate(input, point, before)) continue;
                ASSERT_TRUE(values.Evaluate(output, point, after))
                    << rule.name << ": " << std::string(output.begin(), output.end());
                EXPECT_TRUE(Close(before, after))
                    << rule.name << ": " << std::string(input.begin(), input.end()) << " = " << before
                    << " became " << std::string(output.begin(), output.end()) << " = " << after;
                ++checked;
            }
        }
    }
    // Skipped cases could otherwise let the test pass with little compared. At most 150 terms * 8
    // rules * 3 points = 3600 checks are possible.
    EXPECT_GT(checked, 2000);
}

// Multiplying both sides by a common divisor changes their values but not their quotient: a/b = c
// and a = b*c both have the ratio a/(b*c). So the ratio is compared, not each side.
TEST(SolverValues, MultiplyOutKeepsTheRatioOfTheSides) {
    ParserObj parser(ZahlFormatObj::NumListFormat(L";", L".", 1));
    FunctionArrObj equations;
    // Groups one level deep: a fraction inside a divisor multiplies the sides out to great length.
    RandomTerms terms(3, 1);
    Values values(5);
    for (int n = 0; n < 150; ++n) {
        std::wstring left = terms.Term();
        std::wstring right = terms.Term();
        SolverObj solver(&equations, L"x", L"", L"", 0, &parser, nullptr, nullptr);
        ZTPStr l(left.c_str());
        ZTPStr r(right.c_str());
        solver.TokeniseEquation(l, r, true);
        solver.MultiplyOut(l, r);
        if (solver.errorCode == 207 || solver.errorCode == 200) continue;
        ASSERT_EQ(0, solver.errorCode) << std::string(left.begin(), left.end()) << " = "
                                       << std::string(right.begin(), right.end());
        std::wstring leftOut = solver.RenderTerm(l);
        std::wstring rightOut = solver.RenderTerm(r);
        for (int p = 0; p < 3; ++p) {
            std::vector<double> point = values.Point();
            double l0, r0, l1, r1;
            // Points where the original right side is almost zero are passed over, since the ratio
            // would be undefined or magnify rounding.
            if (!values.Evaluate(left, point, l0) || !values.Evaluate(right, point, r0) ||
                std::fabs(r0) < 1e-6)
                continue;
            ASSERT_TRUE(values.Evaluate(leftOut, point, l1) && values.Evaluate(rightOut, point, r1));
            // If the new right side collapses to zero although the old one did not, NAN makes
            // Close fail instead of dividing by it.
            EXPECT_TRUE(Close(l0 / r0, std::fabs(r1) < 1e-12 ? NAN : l1 / r1))
                << std::string(left.begin(), left.end()) << " = " << std::string(right.begin(), right.end())
                << " became " << std::string(leftOut.begin(), leftOut.end()) << " = "
                << std::string(rightOut.begin(), rightOut.end());
        }
    }
}

}  // namespace
