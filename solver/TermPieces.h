#pragma once
// Small pieces of term text shared by the rewriting rules.

#include "expr/FastString.h"
#include "solver/SolverTools.h"

namespace TermPieces {

// The sign of a product of two signs; a missing sign (0) counts as '+'.
inline wchar_t MergeSigns(wchar_t a, wchar_t b) { return (a == L'-') != (b == L'-') ? L'-' : L'+'; }

inline ZTPStr Token(wchar_t cls, unsigned index) {
    const wchar_t units[] = {cls, static_cast<wchar_t>(index), 0};
    return ZTPStr(units);
}
inline ZTPStr OneToken() { return Token(TermUnit::Number, TermUnit::OneIndex); }
inline bool IsOneToken(const ZTPStr& text) {
    return text.Length() == 2 && text[0] == TermUnit::Number && text[1] == TermUnit::OneIndex;
}

// The text after the first unit: a factor's body behind its operator, a list element's body
// behind its sign unit.
inline ZTPStr Body(const ZTPStr& text) { return SliceText(text, 1, text.Length()); }

// A factor text whose body (behind a sign of its own, if any) is a bracket group.
inline bool IsBracketFactor(const ZTPStr& factor) {
    unsigned at = TermUnit::IsAdditive(factor[1]) ? 2 : 1;
    return factor[at] == L'(';
}

// A factor text that is an operator and one token: the token's index unit, else 0.
inline wchar_t OneTokenIndex(const ZTPStr& factor) {
    return factor.Length() == 3 && TermUnit::IsTokenClass(factor[1]) ? factor[2] : 0;
}

inline void RemoveLeadingPlus(ZTPStr& term) {
    if (term[0] == L'+') term.Remove(0, 1);
}

// The term inside a bracket factor: between its '(' and its final ')'.
inline ZTPStr GroupContent(const ZTPStr& factor) {
    unsigned open = 0;
    while (open < factor.Length() && factor[open] != L'(') ++open;
    if (open + 1 >= factor.Length()) return ZTPStr();
    return SliceText(factor, open + 1, factor.Length() - 1);
}

}  // namespace TermPieces
