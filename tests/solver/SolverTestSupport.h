#pragma once
// A solver's parser in the notation the tests use (list separator ";", decimal point "."), and
// term texts written readably: a class unit followed by one digit is a token with that index,
// and 'P' stands for the power class unit.

#include "expr/ParserObj.h"
#include "solver/SolverObj.h"

#include <string>

inline ZTPStr Term(const wchar_t* pattern) {
    ZTPStr term;
    for (const wchar_t* at = pattern; *at; ++at) {
        wchar_t c = *at == L'P' ? TermUnit::Power : *at;
        term.AppendChar(c);
        if (TermUnit::IsTokenClass(c) && at[1] >= L'0' && at[1] <= L'9')
            term.AppendChar(static_cast<wchar_t>(*++at - L'0'));
    }
    return term;
}

// The inverse of Term, for messages and comparisons.
inline std::wstring Pattern(const ZTPStr& term) {
    std::wstring out;
    for (unsigned i = 0; i < term.Length(); ++i) {
        wchar_t c = term[i];
        if (TermUnit::IsTokenClass(c)) {
            out += c == TermUnit::Power ? L'P' : c;
            out += std::to_wstring(static_cast<int>(term[++i]));
        } else {
            out += c;
        }
    }
    return out;
}

class SolverTest : public ::testing::Test {
protected:
    ParserObj parser_{ZahlFormatObj::NumListFormat(L";", L".", 1)};
    SolverTools tools_{&parser_};

    void SetUp() override { tools_.ResetSymbols(); }

    // Tokenises a side after a reset and renders it back; the error code comes with it.
    std::wstring RoundTrip(const wchar_t* side) {
        tools_.errorCode = 0;
        ZTPStr term(side);
        tools_.TokeniseTerm(term, true);
        if (tools_.errorCode) return L"error " + std::to_wstring(tools_.errorCode);
        return tools_.RenderTerm(term);
    }
};
