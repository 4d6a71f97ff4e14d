// Whether an expression is zero is decided by the solver's own simplification: what it brings
// to 0 is zero, whatever it is written like; what it leaves standing, or cannot read, is not.

#include <gtest/gtest.h>

#include "expr/ParserObj.h"
#include "solver/TermIsZero.h"

#include <string>

namespace {

struct ZeroCase {
    const wchar_t* expression;
    bool zero;
};

TEST(TermIsZero, WhatTheSolverSimplifiesToZeroIsZero) {
    ParserObj parser(ZahlFormatObj::NumListFormat(L";", L".", 1));
    for (const ZeroCase& c : {ZeroCase{L"0", true},
                              {L"(2-2)", true},
                              {L"([R1]-[R1])", true},
                              {L"0.0", true},
                              {L"2*[a]-[a]-[a]", true},
                              {L"[a]*(2-2)", true},
                              {L"([a]-[a])/[b]", true},
                              {L"[a]", false},
                              {L"[R1]-[R2]", false},
                              {L"2-1", false},
                              {L"1/(2-2)", false},
                              {L"[a]/([b]-[b])", false},
                              {L"1/(", false},
                              {L"", false}}) {
        SCOPED_TRACE(std::wstring(c.expression));
        EXPECT_EQ(c.zero, TermIsZero(c.expression, parser));
    }
    ParserObj comma(ZahlFormatObj::NumListFormat(L";", L",", 1));
    EXPECT_TRUE(TermIsZero(L"1,5-1,5", comma)) << "the number format in force";
    EXPECT_FALSE(TermIsZero(L"1,5-1", comma));
}

}  // namespace
