// What the elimination run lists at its end, run as a user poses a system: each system under
// option words 0 and 1 (constants extracted into auxiliary labels), with the result lines, the
// conditions, the description and the error compared.

#include <gtest/gtest.h>

#include "solver/SolverDriver.h"
#include "solver/SolverObj.h"

#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The lines of one section of the driver's report.
std::wstring Section(const std::wstring& report, const wchar_t* name) {
    const std::wstring head = L"[" + std::wstring(name) + L"]\n";
    std::size_t at = report.find(head);
    if (at == std::wstring::npos) return L"";
    at += head.size();
    std::size_t end = report.size();
    for (const wchar_t* next : {L"steps", L"applied", L"result", L"conditions", L"description", L"error"}) {
        const std::size_t found = report.find(L"\n[" + std::wstring(next) + L"]\n", at - 1);
        if (found != std::wstring::npos && found + 1 < end) end = found + 1;
    }
    return report.substr(at, end - at);
}

std::wstring RunSystem(const std::vector<std::wstring>& equations, const wchar_t* label, const wchar_t* keep,
                 unsigned options) {
    SolverDriverInput input;
    input.equations = equations;
    input.searchedLabel = label;
    input.keepText = keep;
    input.options = options | SolverShowRules;
    input.eliminate = true;
    return SolverDriver::Run(input);
}

struct ResultCase {
    std::vector<std::wstring> equations;
    const wchar_t* label;
    const wchar_t* keep;
    const wchar_t* result;      // the result section, both option words
    const wchar_t* condition;   // a line the conditions must hold, or ""
    const wchar_t* described;   // a line the description must hold, or ""
};

TEST(SolverResults, ListsTheRootsAsked) {
    const ResultCase cases[] = {
        // A label that occurs in one equation only is solved for, but its equation gives no
        // result beside the one free of it.
        {{L"[u] = 5 - 2*[v]", L"3*[u] = [k] + 1"}, L"u", L"k",
         L"-> [u] :\r\n[v]=(-[u]+5)\\2\r\n[u]=([k]+1)\\3\r\n", L"", L""},
        // An equation already of the form [x] = ... does not end the elimination: the label it
        // holds is replaced by its value where it cannot be isolated. The root from the second
        // branch of the square root is the same and is listed once.
        {{L"[x] = [y]^2+1", L"[y] = [a]"}, L"x", L"a",
         L"-> [x] :\r\n[x]=[a]^2+1\r\n[a]=-([x]-1)^(1\\2)\r\n", L"", L""},
        {{L"[x] = sin([y])", L"[y] = [a]"}, L"x", L"a", L"-> [x] :\r\n[x]=SIN([a])\r\n", L"", L""},
        // Without a result free of it, the one holding the label is listed.
        {{L"[u] = 5 - 2*[v]"}, L"u", L"k", L"-> [u] :\r\n[u]=-[v]*2+5\r\n", L"", L""},
        // A shared sum of kept labels cancels with its condition.
        {{L"[a]*[x]+[y] = [a]*[b]", L"[c]*[x]+[y] = [c]*[b]"}, L"x", L"a;b;c",
         L"-> [x] :\r\n[x]=[b]\r\n", L" Elim: ([a]-[c]) <> 0", L""},
        {{L"([a]-[c])*[x] = ([a]-[c])*[b]"}, L"x", L"a;b;c", L"-> [x] :\r\n[x]=[b]\r\n",
         L" Elim: (-[a]+[c]) <> 0", L""},
        // Each distinct root once; a root that makes a division condition 0 is not one.
        {{L"[x] = [a]", L"3*[x] = 3*[a]"}, L"x", L"a", L"-> [x] :\r\n[x]=[a]\r\n", L"", L""},
        {{L"[x]^2\\([x]-[a]) = [a]^2\\([x]-[a])"}, L"x", L"a",
         L"-> [x] :\r\n[x]^2\\([x]-[a]) = [a]^2\\([x]-[a])\r\n[x]=-[a]\r\n", L" ElimDiv: ([x]-[a]) <> 0", L""},
        {{L"[x]*([x]-1)\\([x]-1) = [x]^2"}, L"x", L"", L"-> [x] :\r\n[x]=(-sqrt(1^2-0)+1)\\2\r\n",
         L" ElimSame: ([x]-1) <> 0", L""},
        // Another equation's division condition drops no root, and where a division by the
        // label may have lost a root, differing roots are no contradiction.
        {{L"[x]*[x] = [a]*[x]", L"[x] = 0"}, L"x", L"a", L"-> [x] :\r\n[x]=[a]\r\n[x]=0\r\n",
         L" ElimSame: [x] <> 0", L""},
        {{L"([x]^2-4)\\([x]-2) = 0"}, L"x", L"", L"-> [x] :\r\n([x]^2-4)\\([x]-2) = 0\r\n[x]=-4^(1\\2)\r\n",
         L"", L""},
    };
    for (const ResultCase& c : cases) {
        for (unsigned options : {0u, unsigned(SolverExtractConstants)}) {
            const std::wstring report = RunSystem(c.equations, c.label, c.keep, options);
            SCOPED_TRACE(Narrow(c.equations[0]) + " option word " + std::to_string(options) + "\n" +
                         Narrow(report));
            EXPECT_EQ(c.result, Section(report, L"result"));
            EXPECT_NE(std::wstring::npos, Section(report, L"conditions").find(c.condition));
            EXPECT_NE(std::wstring::npos, Section(report, L"description").find(c.described));
            EXPECT_EQ(L"0\n", Section(report, L"error"));
        }
    }
}

// The description names a label the result still holds only when the system has equations
// enough to eliminate it: n equations eliminate n - 1 labels at the most, one equation none.
TEST(SolverResults, ALabelLeftToEliminateIsNamedOnlyWhereTheSystemCouldEliminateIt) {
    const struct {
        std::vector<std::wstring> equations;
        const wchar_t* keep;
        const wchar_t* named;  // the label the description names, or nothing
    } cases[] = {
        {{L"[a]*[x]+[b]=[c]"}, L"", L""},
        {{L"[a]*[x]+[b]=[c]"}, L"a", L""},
        {{L"[x]^2+[y]=[a]", L"[y]=2*[x]"}, L"", L""},
        {{L"4*[x]-([y]+[z])\\2=1", L"[y]=2*[z]+[a]", L"[z]=[b]-[x]"}, L"", L""},
        // [y] stands inside and outside SIN: not eliminated, though a second equation could.
        {{L"[x] = [y] + 1", L"[y] = sin([y]) + [a]"}, L"", L"[a]"},
        {{L"[x] = [y] + 1", L"[y] = sin([y]) + [a]"}, L"a", L"[y]"},
    };
    for (const auto& c : cases) {
        for (unsigned options : {0u, unsigned(SolverExtractConstants)}) {
            const std::wstring report = RunSystem(c.equations, L"x", c.keep, options);
            SCOPED_TRACE(Narrow(c.equations[0]) + " keep " + Narrow(c.keep) + " option word " +
                         std::to_string(options) + "\n" + Narrow(report));
            const std::wstring description = Section(report, L"description");
            const std::wstring line = L"Result still holds a label to eliminate";
            if (*c.named)
                EXPECT_NE(std::wstring::npos, description.find(line + L": " + c.named));
            else
                EXPECT_EQ(std::wstring::npos, description.find(line));
            EXPECT_EQ(L"0\n", Section(report, L"error"));
        }
    }
}

// A root that makes a term 0 which its way divided by is checked against the equations as
// typed: listed, with the broken condition gone, when it solves them; dropped otherwise. The
// roots of such a term are tried too. The description says which.
TEST(SolverResults, RootsWhereTheWayDividedByZero) {
    struct RootCase {
        std::vector<std::wstring> equations;
        const wchar_t* keep;
        const wchar_t* result;
        const wchar_t* conditions;
        const wchar_t* described;
        const wchar_t* error;
    };
    const RootCase cases[] = {
        // [x] = 0, [y] = -2 solves both, though eliminating [y] divided by [x].
        {{L"[x]*[y] = 0", L"[x] - [y] = 2"}, L"",
         L"-> [x] :\r\n[x]=(sqrt(2^2-0)+2)\\2\r\n[x]=(-sqrt(2^2-0)+2)\\2\r\n", L" ElimDiv: 2 <> 0\r\n",
         L"Root kept, as it satisfies the equations as typed, although they were divided by a term that is 0 "
         L"there: "
         L"[x]=(-sqrt(2^2-0)+2)\\2",
         L"0\n"},
        // With a kept label the root is checked at several of its values.
        {{L"[x]*[y] = 0", L"[x]+[y] = [a]"}, L"a",
         L"-> [x] :\r\n[x]=([a]+sqrt([a]^2-0))\\2\r\n[x]=([a]-sqrt([a]^2-0))\\2\r\n",
         L" ElimDiv: 2 <> 0\r\n",
         L"Root kept, as it satisfies the equations as typed, although they were divided by a term that is 0 "
         L"there: "
         L"[x]=([a]-sqrt([a]^2-0))\\2",
         L"0\n"},
        // The searched label a common factor: [x] = 0 with [y] = 2 solves both equations.
        {{L"[x]*[y] = [x]*[a]", L"[y] = [x]+2"}, L"a", L"-> [x] :\r\n[x]=[a]-2\r\n[x]=0\r\n", L"",
         L"Root added where a term the equations were divided by is 0: [x]=0", L"0\n"},
        // [y] a common factor: [y] = 0 gives [x] = -2.
        {{L"[x]^2*[y] = [x]*[y]", L"[y] = [x]+2"}, L"",
         L"-> [x] :\r\n[x]=(sqrt(1^2-0)+1)\\2\r\n[y]=[x]+2\r\n[x]=(-sqrt(1^2-0)+1)\\2\r\n[x]=-2\r\n",
         L" ElimDiv: 2 <> 0\r\n", L"Root added where a term the equations were divided by is 0: [x]=-2", L"0\n"},
        // 1\[x] has no value at [x] = 0.
        {{L"[x]+1\\[x] = 1\\[x]"}, L"", L"-> [x] !\r\n[x]+1\\[x] = 1\\[x]\r\n",
         L" ElimDiv: (-1) <> 0\r\n ElimSame: [x] <> 0\r\n",
         L"Root dropped, as the equations were divided by a term that is 0 there and the equations as typed "
         L"do not confirm it: "
         L"[x]=0^(1\\2)",
         L"206 Couldn't solve for searched label !\n"},
    };
    for (const RootCase& c : cases) {
        for (unsigned options : {0u, unsigned(SolverExtractConstants)}) {
            const std::wstring report = RunSystem(c.equations, L"x", c.keep, options);
            SCOPED_TRACE(Narrow(c.equations[0]) + " option word " + std::to_string(options) + "\n" +
                         Narrow(report));
            EXPECT_EQ(c.result, Section(report, L"result"));
            EXPECT_EQ(c.conditions, Section(report, L"conditions"));
            EXPECT_NE(std::wstring::npos, Section(report, L"description").find(c.described));
            EXPECT_EQ(c.error, Section(report, L"error"));
        }
    }
}

// A root found where a divisor of the way is 0 is listed only when it solves the equations at
// any values of the labels the system leaves free, kept or to eliminate: [x] = 0 solves
// [a]*[x]+[b] = [c] only where [b] = [c]. The ways below solve for a label that is divided by
// the searched one or by a term holding it.
TEST(SolverResults, RootsWhereADivisorIsZeroHoldForEveryFreeValue) {
    struct FreeCase {
        std::vector<std::wstring> equations;
        const wchar_t* keep;
        const wchar_t* result;
    };
    const FreeCase cases[] = {
        {{L"[a]*[x]+[b] = [c]"}, L"", L"-> [x] :\r\n[x]=(-[b]+[c])\\[a]\r\n"},
        {{L"[a]*[x]+[b] = [c]"}, L"a", L"-> [x] :\r\n[x]=(-[b]+[c])\\[a]\r\n"},
        {{L"[a]*[x]+[b] = [c]"}, L"b", L"-> [x] :\r\n[x]=(-[b]+[c])\\[a]\r\n"},
        {{L"[a]*[x]+[b] = [c]"}, L"c", L"-> [x] :\r\n[x]=(-[b]+[c])\\[a]\r\n"},
        {{L"[a]*[x]+[b] = [c]"}, L"a;b;c", L"-> [x] :\r\n[x]=(-[b]+[c])\\[a]\r\n"},
        {{L"[x]\\([a]-1) = [b]"}, L"", L"-> [x] :\r\n[x]=[b]*([a]-1)\r\n"},
        {{L"[x]\\([a]-1) = [b]"}, L"b", L"-> [x] :\r\n[x]=[b]*([a]-1)\r\n"},
        {{L"([a]-[b])*[x] = [c]"}, L"", L"-> [x] :\r\n[x]=(-[c])\\(-[a]+[b])\r\n"},
        {{L"([a]-[b])*[x] = [c]"}, L"a", L"-> [x] :\r\n[x]=[c]\\(-[b]+[a])\r\n"},
        {{L"([a]-[b])*[x] = [c]"}, L"b", L"-> [x] :\r\n[x]=(-[c])\\(-[a]+[b])\r\n"},
        {{L"[a]*([x]-2) = [b]"}, L"", L"-> [x] :\r\n[x]=([a]*2+[b])\\[a]\r\n"},
        // The roots such a divisor rightly gives stay: the other labels are fixed by the system
        // or free at any value.
        {{L"[x]*[y] = [x]*[a]", L"[y] = [x]+2"}, L"", L"-> [x] :\r\n[x]=[a]-2\r\n[x]=0\r\n"},
        {{L"[x]*[y] = [x]*[a]", L"[y] = [x]+2"}, L"a", L"-> [x] :\r\n[x]=[a]-2\r\n[x]=0\r\n"},
        {{L"[x]*[y] = 0", L"[x] - [y] = 2"}, L"",
         L"-> [x] :\r\n[x]=(sqrt(2^2-0)+2)\\2\r\n[x]=(-sqrt(2^2-0)+2)\\2\r\n"},
    };
    for (const FreeCase& c : cases) {
        for (unsigned options : {0u, unsigned(SolverExtractConstants)}) {
            const std::wstring report = RunSystem(c.equations, L"x", c.keep, options);
            SCOPED_TRACE(Narrow(c.equations[0]) + " keep '" + Narrow(c.keep) + "' option word " +
                         std::to_string(options) + "\n" + Narrow(report));
            EXPECT_EQ(c.result, Section(report, L"result"));
            EXPECT_EQ(L"0\n", Section(report, L"error"));
        }
    }
}

// Systems without a solution fail under both option words, also where extracted constants hide
// a coefficient of 0 or two equations fix the label to different values. Where an equation
// left states that two different numbers are equal, the run says that no value fits; where it
// still holds kept labels, it says only that it could not solve.
TEST(SolverResults, SystemsWithoutASolutionFail) {
    const wchar_t* const couldNot = L"206 Couldn't solve for searched label !\n";
    const wchar_t* const noValue = L"211 No value of [x] satisfies the equations\n";
    const struct {
        std::vector<std::wstring> system;
        const wchar_t* error;
    } cases[] = {
        {{L"4*[x]+3*[z] = -[y]", L"[z] = 3", L"-4*[x]-[y]-5*[z] = -4"}, noValue},
        {{L"4*[x]-2*[z] = [b]+2*[a]", L"4*[x]+4*[y]-[z] = 4", L"12*[x]+4*[y]-5*[z] = 2*([b]+2*[a])+6"},
         couldNot},
        {{L"-3*[y]+2*[z] = 3*[b]+6", L"3*[y]-2*[z] = [x]+[b]+[c]",
          L"-[x] = -6*[y]+4*[z]-(3*[b]+6)+[b]+[c]+1"},
         couldNot},
        {{L"[x]+[y] = 1", L"2*[x]+2*[y] = 3"}, noValue},
        {{L"[x] = [y]+2", L"[y] = [x]+1"}, noValue},
    };
    for (const auto& c : cases) {
        for (unsigned options : {0u, unsigned(SolverExtractConstants)}) {
            const std::wstring report = RunSystem(c.system, L"x", L"a;b;c", options);
            SCOPED_TRACE(Narrow(c.system[0]) + " option word " + std::to_string(options) + "\n" +
                         Narrow(report));
            EXPECT_EQ(c.error, Section(report, L"error"));
            EXPECT_EQ(0u, Section(report, L"result").find(L"-> [x] !\r\n"));
        }
    }
}

// Whether the run left a root: an equation it solved, the label alone on the left.
bool ListsARoot(const std::wstring& report, const wchar_t* label) {
    const std::wstring root = L"* " + std::wstring(label) + L"=";
    const std::wstring equations = Section(report, L"equations");
    for (std::size_t at = 0; at < equations.size();) {
        std::size_t end = equations.find(L'\n', at);
        if (end == std::wstring::npos) end = equations.size();
        if (equations.compare(at, root.size(), root) == 0) return true;
        at = end + 1;
    }
    return false;
}

// An equation that holds whatever value the label takes gives no root but says so, and so does
// a system that leaves the label free; one that holds for no value says that. Where the label
// cancels and what remains is a condition on kept labels, neither is true.
TEST(SolverResults, AnEquationThatHoldsForEveryValueOrForNoneGivesNoRoot) {
    const wchar_t* const every = L"210 The equations hold for every value of [I]\n";
    const wchar_t* const none = L"211 No value of [I] satisfies the equations\n";
    const struct {
        std::vector<std::wstring> equations;
        const wchar_t* keep;
        const wchar_t* error;
    } cases[] = {
        {{L"2*[I] = [I]+[I]"}, L"", every},
        {{L"[I]*[R] = [R]*[I]"}, L"", every},
        {{L"[I]*[R] = [R]*[I]"}, L"R", every},
        {{L"0*[I] = 0"}, L"", every},
        {{L"[I]+[U] = 3", L"2*[I]+2*[U] = 6"}, L"", every},
        {{L"[I] = [I]+1"}, L"", none},
        {{L"[I]*[R] = [R]*[I]+1"}, L"", none},
        {{L"([R1]-[R1])*[I] = 5"}, L"", none},
        {{L"[I] = 1", L"[I] = 2"}, L"", none},
        {{L"[I]+[a] = [I]+[b]"}, L"a;b", L"206 Couldn't solve for searched label !\n"},
        // Squares on both sides that cancel: once a division by zero or roots made up.
        {{L"([I]+1)*([I]-1) = [I]*[I]-1"}, L"", every},
        {{L"[I]^2+1 = [I]^2+1"}, L"", every},
        {{L"[I]^2+[a] = [I]^2+[a]"}, L"a", every},
        {{L"[I]*[I]+1 = [I]*[I]+2"}, L"", none},
    };
    for (const auto& c : cases) {
        for (unsigned options : {0u, unsigned(SolverExtractConstants)}) {
            const std::wstring report = RunSystem(c.equations, L"I", c.keep, options);
            SCOPED_TRACE(Narrow(c.equations[0]) + " keep '" + Narrow(c.keep) + "' option word " +
                         std::to_string(options) + "\n" + Narrow(report));
            EXPECT_EQ(c.error, Section(report, L"error"));
            EXPECT_EQ(0u, Section(report, L"result").find(L"-> [I] !\r\n"));
            EXPECT_FALSE(ListsARoot(report, L"[I]"));
            // Where every value holds, no condition of the way restricts it.
            if (c.error == every) EXPECT_EQ(L"", Section(report, L"conditions"));
        }
    }
    // Holds where I >= 0 only, which the positive test values alone do not show.
    EXPECT_NE(every, Section(RunSystem({L"sqrt([I]^2) = [I]"}, L"I", L"", 0), L"error"));
}

// A run without a searched label has no root to check: it ends with "couldn't solve" at once,
// also where every label cancels (it once grew a text without end looking for the empty label).
TEST(SolverResults, ARunWithoutASearchedLabelEnds) {
    const std::vector<std::wstring> systems[] = {
        {L"[x]-[y] = 5"},
        {L"[a]*[b]*[x] = [y]", L"[y] = 2^[z]", L"[z]+[x] = [b]"},
        {L"2*[I] = [I]+[I]"},
    };
    for (const auto& system : systems) {
        const std::wstring report = RunSystem(system, L"", L"a;b", 0);
        SCOPED_TRACE(Narrow(system[0]) + "\n" + Narrow(report));
        EXPECT_EQ(L"206 Couldn't solve for searched label !\n", Section(report, L"error"));
    }
}

// A division by a term that is 0 once simplified is no step: solving (the elimination run and
// solving each equation for a label) and optimizing (adding 0 to both sides) stop with the
// division-by-zero message and leave the equations as typed.
TEST(SolverResults, ADivisionByATermThatIsZeroStopsAndLeavesTheEquations) {
    const wchar_t* const equations[] = {
        L"[Ux] = [U0]\\([R1]-[R1])",
        L"[Ux] = [U0]\\(2-2)",
        L"[Ux] = [U0]\\([R1]*([R2]+1)-[R1]*[R2]-[R1])",
        L"[Ux]*([a]-[a])\\([a]-[a]) = [U0]",
    };
    for (const wchar_t* equation : equations) {
        std::vector<SolverDriverInput> runs(4);
        runs[1].options = SolverExtractConstants;
        runs[2].applyOperator = L'+';
        runs[2].applyOperand = L"0";
        runs[3].applyOperator = L'=';
        runs[3].applyOperand = L"[Ux]";
        for (SolverDriverInput& input : runs) {
            input.equations = {equation};
            // The interactive panel's solver has no searched label.
            input.eliminate = input.applyOperator == 0;
            if (input.eliminate) input.searchedLabel = L"Ux";
            const std::wstring report = SolverDriver::Run(input);
            SCOPED_TRACE(Narrow(equation) + "\n" + Narrow(report));
            EXPECT_EQ(L"207 Division by zero during elimination of constants !\n",
                      Section(report, L"error"));
            EXPECT_EQ(L"  " + std::wstring(equation) + L"\n", Section(report, L"equations"));
        }
    }
}

}  // namespace
