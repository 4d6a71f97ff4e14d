/*
 * Evaluates terms that call built-in functions and checks the value or the error code, in complex
 * and in real arithmetic. Tables of cases go through Expect to Evaluate, which puts the term into
 * a list as entry 1 and has a parser calculate it, once from text and then twice in compiled mode.
 * The text outcome is the standard for the compiled ones, and Expect holds it against the table.
 * The last two tests drive a parser directly, to see the flags an entry gets and which arithmetic
 * CreateParser chose.
 */
#include "expr/CreateParser.h"
#include "expr/ParserBaseObj.h"
#include "tests/expr/ParserTestLists.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <string>

namespace {

using Cpx = std::complex<double>;

struct Outcome {
    Cpx value;
    int code = 0;
};

// Evaluates one term at x in both modes: read from its text, and compiled then read from its
// tokens. Both must agree.
Outcome Evaluate(bool real, const wchar_t* term, double x) {
    Outcome first;
    // The plain mode must come first: it fills first, which both compiled passes are compared
    // with. Each mode gets its own parser and list, so nothing compiled for one reaches the other.
    for (bool plain : {true, false}) {
        std::unique_ptr<ParserObj> parser;
        if (real) parser = std::make_unique<ParserDoubleObj>();
        else parser = std::make_unique<ParserCpxObj>();
        FunctionArrObj list;
        FillList(list, {{L"[f]", L"", term}});
        parser->SetFunctionList(&list);
        // The compiled mode needs two passes, since the second one meets what the first left in
        // the entry.
        for (int pass = 0; pass < (plain ? 1 : 2); ++pass) {
            list.Select(1);
            Outcome out;
            ParserObj::FehlerRec status;
            parser->Calculate(out.value, x, 0.0, &status, 0.0, plain, nullptr);
            out.code = status.Code;
            if (plain) {
                first = out;
            } else {
                EXPECT_EQ(first.code, out.code) << std::wstring(term).c_str() << " compiled, pass " << pass;
                // Exact equality, without tolerance, and also for terms that end in an error.
                EXPECT_EQ(first.value, out.value) << std::wstring(term).c_str() << " compiled, pass " << pass;
            }
        }
    }
    return first;
}

struct Case {
    const wchar_t* term;
    Cpx value;  // when code is 0
    int code;
    double x;
};

void Expect(bool real, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        Outcome out = Evaluate(real, c.term, c.x);
        const std::string name = (real ? "real " : "complex ") + std::string(c.term, c.term + std::wcslen(c.term));
        EXPECT_EQ(c.code, out.code) << name;
        if (c.code == 0) {
            // The tolerance is relative: an expected 2 may be off by 2e-12, while an expected 0
            // must be met exactly.
            EXPECT_LE(std::abs(out.value - c.value), 1e-12 * std::abs(c.value)) << name << " gave " << out.value;
        }
    }
}

const double Pi = 3.141592653589793;

// MAX compares real and imaginary parts separately, so 1+5*J and 2+3*J give 2+5*J. CPA(2, 2, 1) is
// 1/(1/2+1/2+1) = 0.5, and CPA(1, -1) fails because the reciprocals cancel. XC(1E-6) at X = 1000
// is -J/(2*Pi*1000*1E-6), about -159.15*J. QQ is defined nowhere in the list, so the IF cases pass
// only if the branch not taken causes no error.
TEST(ParserBuiltins, ComplexFunctionsReadTheirArgumentsAndRefuse) {
    Expect(false, {
        {L"MAX(1+5*J, 2+3*J)", {2, 5}, 0, 0},
        {L"MIN(1+5*J, 2+3*J)", {1, 3}, 0, 0},
        {L"CPX(1+7*J, 2)", {1, 2}, 0, 0},
        {L"CPA(2, 2, 1)", 0.5, 0, 0},
        {L"CPA(2, 2)+1", 2, 0, 0},
        {L"CPA(2, 2, 1)*CPA(3, 6)", 1, 0, 0},
        {L"CPA(1, -1)", 0, 101, 0},
        {L"CDV(0, 5)", 0, 0, 0},
        {L"CDV(1, -1)", 0, 103, 0},
        {L"IF(X>1, 10, QQ)", 10, 0, 2},
        {L"IF(X>1, QQ(1, 2), 20)+1", 21, 0, 0},
        {L"IF(J, 1, 2)", 0, 102, 0},
        {L"SQRT(-4)", {0, 2}, 0, 0},
        {L"LN(-1)", {0, Pi}, 0, 0},
        {L"ACOS(2*J)", {Pi / 2, -1.4436354751788103}, 0, 0},
        {L"ACOS(0.5*J)", {Pi / 2, -0.48121182505960347}, 0, 0},
        {L"ARCOSH(0.5*J)", {0.48121182505960347, Pi / 2}, 0, 0},
        {L"ASIN(1+J)", 0, 102, 0},
        {L"ATAN(1.5*J)", 0, 102, 0},
        {L"ODD 3", -1, 0, 0},
        {L"ODD(2.5)", 0, 102, 0},
        {L"FAC(170)", 7.257415615307994e306, 0, 0},
        {L"FAC(171)", 0, 101, 0},
        {L"FAC(-1)", 0, 102, 0},
        {L"FAC(10^300)", 0, 102, 0},
        {L"FAC(2147483648)", 0, 102, 0},
        {L"SGN(J)", 0, 102, 0},
        {L"XC(1E-6)", {0, -159.15494309189535}, 0, 1000},
        {L"XC(1E-6)", 0, 103, 0},
        {L"XC(1+J)", 0, 102, 1},
        {L"XCF(1E-3)", 0, 102, 1},
        {L"XLF(1E-3, 1000)", {0, 2 * Pi}, 0, 0},
        {L"CTI(-1)", 0.25, 0, 2},
        {L"CTI(-1)", 0, 101, 0},
        {L"POLDEG(-3*J)", {3, -90}, 0, 0},
        {L"RAD(1+J)", Pi / 180, 0, 0},
        {L"LN(0)", 0, 109, 0},
        {L"ASIN(2)", 0, 108, 0},
        {L"EXP(1000)", 0, 101, 0},
        {L"SQR(10^200)", 0, 101, 0},
    });
}

// What counts is the result, not the function: CPX(1, 0) gives 1 because its imaginary part is
// zero, while CPX(1, 2) ends with 117.
TEST(ParserBuiltins, RealFunctionsRefuseResultsThatAreNotReal) {
    Expect(true, {
        {L"J", 0, 117, 0},
        {L"CPX(1, 2)", 0, 117, 0},
        {L"CPX(1, 0)", 1, 0, 0},
        {L"XC(1E-6)", 0, 117, 1000},
        {L"XC(1E-6)", 0, 103, 0},
        {L"XL(0)", 0, 0, 5},
        {L"XLF(1, 5)", 0, 117, 0},
        {L"POLDEG(-1)", 0, 117, 0},
        {L"POLRAD(2)", 2, 0, 0},
        {L"ABS(-2.5)", 2.5, 0, 0},
        {L"DB(0.5)", 20 * std::log10(0.5), 0, 0},
        {L"SQRT(-4)", 0, 108, 0},
        {L"LN(0)", 0, 109, 0},
        {L"ACOS(2)", 0, 108, 0},
        {L"ARCOSH(0.5)", 0, 102, 0},
        {L"ANG(-1)", -180, 0, 0},
        {L"ANG(3)", 0, 0, 0},
        {L"CTI(-1)", 0.25, 0, 2},
        {L"IM(5)", 0, 0, 0},
        {L"RE(5)", 5, 0, 0},
        {L"CPA(2, 2, 1)", 0.5, 0, 0},
        {L"IF(0, QQ, 7)", 7, 0, 0},
        {L"FAC(171)", 0, 101, 0},
    });
}

TEST(ParserBuiltins, FunctionsOfXMakeTheirEntryVary) {
    for (const wchar_t* term : {L"XC(1)", L"XL(1)", L"CXC(1)", L"CXL(1)", L"CTI(1)", L"XLF(1, 2)"}) {
        ParserCpxObj parser;
        FunctionArrObj list;
        FillList(list, {{L"[f]", L"", term}});
        parser.SetFunctionList(&list);
        list.Select(1);
        Cpx value;
        ParserObj::FehlerRec status;
        parser.Calculate(value, 1.0, 0.0, &status, 0.0, true, nullptr);
        EXPECT_EQ(0, status.Code) << std::wstring(term).c_str();
        bool varies = (list.Current().Flags & CpxRunning) != 0;
        // None of the terms names X, yet the functions read it, so the entry must be marked as
        // running. XLF takes that value from its second argument and must stay unmarked.
        EXPECT_EQ(std::wstring(term) != L"XLF(1, 2)", varies) << std::wstring(term).c_str();
    }
}

// Evaluates J with the parser; the code of the outcome (117 in real arithmetic).
int ImaginaryUnitCode(ParserObj& parser) {
    FunctionArrObj list;
    FillList(list, {{L"[f]", L"", L"J"}});
    parser.SetFunctionList(&list);
    list.Select(1);
    Cpx value;
    ParserObj::FehlerRec status;
    parser.Calculate(value, 0.0, 0.0, &status, 0.0, false, nullptr);
    return status.Code;
}

TEST(ParserBuiltins, TheRealResultsOptionChoosesTheArithmeticOnceForTheParsersLifetime) {
    QMSettings settings;
    settings.Options = 0x46D | QMSettings::OptRealResults;
    std::unique_ptr<ParserObj> real = CreateParser(settings);
    // The same settings object is changed after the first parser was made from it; that parser
    // must still answer 117 for J.
    settings.Options &= ~QMSettings::OptRealResults;
    std::unique_ptr<ParserObj> complex = CreateParser(settings);
    EXPECT_EQ(117, ImaginaryUnitCode(*real)) << "the option was cleared after the parser was made";
    EXPECT_EQ(0, ImaginaryUnitCode(*complex));
    settings.Options |= QMSettings::OptRealResults;
    EXPECT_EQ(0, ImaginaryUnitCode(*complex));
}

}  // namespace
