// Every solution the solver returns must satisfy the equations it came from. Seeded systems and
// single equations are built to hold at a random point; the elimination runs to its end, and
// each returned solution (second solutions too, auxiliary labels replaced by their
// definitions) is put back into the original equations and evaluated by the program's own
// evaluator at random values of the other labels.

#include <gtest/gtest.h>

#include "tests/solver/SolverTestSupport.h"
#include "tests/solver/TermEvaluator.h"

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::wstring Number(double v) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.6f", v);
    return text;
}

// The text with each [name] of the map replaced by its value in brackets.
std::wstring Substitute(std::wstring text, const std::map<std::wstring, double>& values) {
    for (const auto& [name, value] : values) {
        const std::wstring label = L"[" + name + L"]";
        for (std::size_t at = text.find(label); at != std::wstring::npos; at = text.find(label, at))
            text.replace(at, label.size(), L"(" + Number(value) + L")");
    }
    return text;
}

struct Equation {
    std::wstring left, right;
};

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    double Value(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random_); }

    // A linear system in the first n of x, y, z with numbers, the kept labels [a] and [b],
    // brackets and quotients; it holds at point.
    std::vector<Equation> LinearSystem(int n, std::map<std::wstring, double>& point) {
        const wchar_t* unknowns[] = {L"x", L"y", L"z"};
        for (int i = 0; i < n; ++i) point[unknowns[i]] = Value(-2.0, 2.0);
        std::vector<Equation> system;
        for (int e = 0; e < n; ++e) {
            std::wstring left;
            for (int i = 0; i < n; ++i) {
                std::wstring u = L"[" + std::wstring(unknowns[i]) + L"]";
                std::wstring k = std::to_wstring(1 + Pick(5));
                std::wstring term;
                switch (Pick(5)) {
                    case 0: term = k + L"*" + u; break;
                    case 1: term = u + L"\\" + k; break;
                    case 2: term = (Pick(2) ? L"[a]*" : L"[b]*") + u; break;
                    case 3: term = k + L"*(" + u + L"+" + std::to_wstring(Pick(4)) + L")"; break;
                    default: term = L"([a]+" + k + L")*" + u; break;
                }
                left += (i == 0 ? (Pick(3) == 0 ? L"-" : L"") : (Pick(3) == 0 ? L"-" : L"+")) + term;
            }
            system.push_back({left, Substitute(left, point)});
        }
        return system;
    }

    // One equation in [x] with a reciprocal, a square, a power, a function or [x] in an exponent.
    Equation Single(std::map<std::wstring, double>& point) {
        double x = Value(0.3, 1.4);
        point[L"x"] = x;
        const std::wstring k = std::to_wstring(2 + Pick(4));
        std::wstring left;
        switch (Pick(14)) {
            case 0: left = k + L"\\([x]+" + std::to_wstring(1 + Pick(3)) + L")"; break;
            case 1: left = k + L"*[x]^2"; break;
            case 2: left = L"[x]*[x]*[a]"; break;
            case 3: left = L"[x]^2+" + k + L"*[x]"; break;
            case 4: left = L"[x]*[x]-[a]*[x]"; break;
            case 5: left = L"[x]^3"; break;
            case 6: left = L"[x]^4"; break;
            case 7: left = L"sin([x])"; break;
            case 8: left = L"exp([x])"; break;
            case 9: left = L"sqrt([x])"; break;
            case 10: left = L"ln([x])"; break;
            case 11: left = k + L"^[x]"; break;
            case 12: left = L"[a]*[x]+[x]"; break;
            default: left = L"tan([x])"; break;
        }
        return {left, Substitute(left, point)};
    }

private:
    std::mt19937 random_;
};

bool Close(double a, double b) { return std::fabs(a - b) <= 1e-6 * (1.0 + std::fabs(a) + std::fabs(b)); }

struct Outcome {
    bool solved = false;
    std::vector<std::wstring> solutions;                                  // right sides of [x]=
    std::vector<std::pair<std::wstring, std::wstring> > auxiliaries;  // [@x-n] definitions
    std::wstring report;
};

Outcome RunElimination(const std::vector<Equation>& system, unsigned options) {
    ParserObj parser(ZahlFormatObj::NumListFormat(L";", L".", 1));
    FunctionArrObj list;
    list.AppendNew();
    for (const Equation& e : system) {
        list.AppendNew();
        list.Current().Label = e.left.c_str();
        list.Current().Term = e.right.c_str();
    }
    SolverObj solver(&list, L"x", L"a;b", L"", options, &parser, nullptr, nullptr);
    solver.Init();
    for (int steps = 0; steps < 50 && solver.EliminationStep() && !solver.finished; ++steps) {
    }
    Outcome outcome;
    outcome.solved = solver.finished && solver.succeeded;
    for (int i = 1; i < list.Count(); ++i) {
        const CpxObj& entry = list[i];
        std::wstring left = entry.Label.c_str();
        outcome.report += left + L"=" + entry.Term.c_str() + L"; ";
        if (left == L"[x]") outcome.solutions.push_back(entry.Term.c_str());
        if (left.rfind(L"[@", 0) == 0) outcome.auxiliaries.emplace_back(left, entry.Term.c_str());
    }
    return outcome;
}

// Whether the solution, with the eliminated labels at the point, satisfies every equation at
// several random values of [a] and [b]; points where it cannot be evaluated are skipped.
int CheckSolution(TermEvaluator& checker, Generator& random, const std::vector<Equation>& system,
                  const Outcome& outcome, const std::wstring& solution,
                  const std::map<std::wstring, double>& point, bool& holds) {
    int checked = 0;
    holds = true;
    for (int p = 0; p < 4; ++p) {
        LabelTerms definitions;
        definitions.emplace_back(L"[a]", Number(random.Value(0.6, 2.4)));
        definitions.emplace_back(L"[b]", Number(random.Value(0.6, 2.4)));
        for (const auto& [name, value] : point)
            if (name != L"x") definitions.emplace_back(L"[" + name + L"]", Number(value));
        for (const auto& aux : outcome.auxiliaries) definitions.push_back(aux);
        definitions.emplace_back(L"[x]", solution);
        for (const Equation& e : system) {
            double left = 0, right = 0;
            if (!checker.Evaluate(e.left, definitions, left) || !checker.Evaluate(e.right, definitions, right))
                continue;
            ++checked;
            if (!Close(left, right)) holds = false;
        }
    }
    return checked;
}

TEST(SolverBackSubstitution, LinearSystemsAreSolvedExactly) {
    Generator random(2026);
    TermEvaluator checker;
    int solved = 0, checked = 0;
    const int systems = 120;
    for (int n = 0; n < systems; ++n) {
        std::map<std::wstring, double> point;
        std::vector<Equation> system = random.LinearSystem(2 + n % 2, point);
        Outcome outcome = RunElimination(system, n % 3 == 0 ? SolverExtractConstants : 0);
        if (!outcome.solved) continue;
        ++solved;
        ASSERT_FALSE(outcome.solutions.empty()) << Narrow(outcome.report);
        for (const std::wstring& solution : outcome.solutions) {
            bool holds = false;
            checked += CheckSolution(checker, random, system, outcome, solution, point, holds);
            EXPECT_TRUE(holds) << "system " << n << ": " << Narrow(outcome.report);
        }
    }
    // A random system may be singular; most are not.
    EXPECT_GT(solved, systems * 3 / 4);
    EXPECT_GT(checked, 600);
}

TEST(SolverBackSubstitution, EveryRootOfASingleEquationHolds) {
    Generator random(35);
    TermEvaluator checker;
    int solved = 0, checked = 0, roots = 0;
    const int equations = 200;
    for (int n = 0; n < equations; ++n) {
        std::map<std::wstring, double> point;
        std::vector<Equation> system{random.Single(point)};
        Outcome outcome = RunElimination(system, n % 2 ? SolverExtractConstants : 0);
        if (!outcome.solved) continue;
        ++solved;
        for (const std::wstring& solution : outcome.solutions) {
            bool holds = false;
            int count = CheckSolution(checker, random, system, outcome, solution, point, holds);
            checked += count;
            roots += count > 0;
            EXPECT_TRUE(holds) << Narrow(system[0].left) << " = " << Narrow(system[0].right)
                               << ": [x]=" << Narrow(solution);
        }
    }
    EXPECT_GT(solved, equations * 3 / 4);
    EXPECT_GT(roots, solved);  // second solutions were returned and checked too
    EXPECT_GT(checked, 400);
}

}  // namespace
