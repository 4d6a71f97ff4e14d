#include "solver/TermIsZero.h"

#include "solver/SolverObj.h"

#include <cwchar>

bool TermIsZero(const wchar_t* readable, ParserObj& parser) {
    // The expression as the right side of an equation whose left side it cannot cancel
    // against: "+ 0" on both sides then leaves it simplified on its own.
    FunctionArrObj list;
    list.AppendNew();
    list.AppendNew();
    list.Current().Label = L"1";
    list.Current().Term = readable;
    SolverObj solver(&list, L"", L"", L"", 0u, &parser, nullptr, nullptr);
    if (!solver.ApplyToBothSides(L"0", L'+') || list.Count() < 2) return false;
    return std::wcscmp(list[1].Term.c_str(), L"0") == 0;
}
