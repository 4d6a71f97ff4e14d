// Multiplying and dividing terms, clearing divisors, and the summand and factor helpers.

#include "solver/SolverObj.h"
#include "solver/TermPieces.h"

#include <string>

using namespace TermPieces;

// A sign at the front of operand is merged with op, so term does not get two signs in a row. The
// operand must not be empty, or op would be left without a summand.
void SolverObj::AppendSummand(ZTPStr& term, wchar_t op, const wchar_t* operand) {
    if (TermUnit::IsAdditive(operand[0])) {
        term.AppendChar(MergeSigns(op, operand[0]));
        term.Append(operand + 1);
    } else {
        term.AppendChar(op);
        term.Append(operand);
    }
}

// Multiplies out over a sum: a+b times c-d gives a*c+b*c-a*d-b*d. Division cannot be spread that
// way, so a divisor with several summands becomes one bracket factor. The operand may point into
// term, because term is replaced only after the last read of it.
void SolverObj::MultiplyBy(ZTPStr& term, wchar_t op, const wchar_t* operand) {
    if (Halted()) return;
    Trace(L" MUL");
    std::wstring built;  // a ZTPStr grows by 100 units at a time
    const ZTPStr whole(operand);
    // A lone minus has no factors; it changes the signs of term and adds nothing else.
    const bool minusOnly = whole == L"-";
    std::vector<std::pair<ZTPStr, wchar_t> > parts;
    if (whole.IsEmpty()) {
        term.Clear();  // times or by the empty term (0)
        return;
    }
    if (op == L'*') {
        unsigned pos = 0;
        do {
            ZTPStr s;
            wchar_t sign = 0;
            NextSummand(whole, s, pos, sign);
            parts.emplace_back(s, sign);
        } while (pos < whole.Length() && !Halted());
    } else {
        wchar_t sign = 0;
        if (IsSingleSummand(operand, sign)) {
            parts.emplace_back(ZTPStr(operand + (sign ? 1 : 0)), sign);
        } else {
            ZTPStr s(L"(");
            s.Append(operand);
            s.AppendChar(L')');
            parts.emplace_back(s, 0);
        }
    }
    for (const auto& part : parts) {
        if (Halted()) break;
        std::vector<ZTPStr> factors;
        if (!minusOnly) {
            for (unsigned q = 0; q < part.first.Length() && !Halted();) {
                ZTPStr factor;
                NextFactor(part.first, factor, q);
                // Dividing turns each factor's operator round, so dividing by a/b appends /a*b.
                // Multiplying keeps the operators.
                factor.SetAt(0, factor[0] == op ? L'*' : L'/');
                factors.push_back(factor);
            }
        }
        unsigned pos = 0;
        while (pos < term.Length() && !Halted()) {
            ZTPStr r;
            wchar_t t = 0;
            NextSummand(term, r, pos, t);
            built += MergeSigns(t, part.second);
            built += r.c_str();
            for (const ZTPStr& factor : factors) built += factor.c_str();
        }
    }
    ZTPStr result(built.c_str());
    CollectTerms(result);
    term = result;
}

// Multiplies both sides by divisor: for b, a/b+c = d becomes a+c*b = d*b. One occurrence goes per
// summand, so a/b/b keeps one /b. The divisor must be a single token or a bracket, as it is
// appended straight after an operator. The result is true if some summand held it, and then the
// condition is noted.
bool SolverObj::EliminateDivisor(ZTPStr& left, ZTPStr& right, const wchar_t* divisor) {
    if (Halted()) return false;
    Trace(L" DIV");
    if (!divisor || !divisor[0] || RefuseZeroDivisor(ZTPStr(divisor))) return false;
    ZTPStr factor(L"/");
    factor.Append(divisor);
    bool held = false;
    for (ZTPStr* side : {&left, &right}) {
        std::wstring rebuilt;
        unsigned pos = 0;
        while (pos < side->Length() && !Halted()) {
            ZTPStr summand;
            wchar_t sign = 0;
            NextSummand(*side, summand, pos, sign);
            bool found = RemoveFactor(summand, factor);
            held = held || found;
            if (sign) rebuilt += sign;
            rebuilt += summand.c_str();
            if (!found) {
                rebuilt += L'*';
                rebuilt += divisor;
            }
        }
        // An empty side is 0, and 0 times the divisor stays 0.
        *side = rebuilt.c_str();
    }
    if (held) {
        conditionsText.Append(L" ElimDiv: ");
        conditionsText.Append(RenderTerm(ZTPStr(divisor)));
        conditionsText.Append(L" <> 0\r\n");
    }
    return held;
}

// Returns the first factor behind a division with its operator in front, so callers strip that
// with Body.
void SolverObj::FindFirstDivisor(const ZTPStr& term, ZTPStr& divisor) {
    Trace(L" SDV");
    divisor.Clear();
    unsigned pos = 0;
    while (pos < term.Length() && !Halted()) {
        ZTPStr summand;
        wchar_t sign = 0;
        NextSummand(term, summand, pos, sign);
        for (unsigned q = 0; q < summand.Length() && !Halted();) {
            NextFactor(summand, divisor, q);
            if (divisor[0] == L'/') return;
        }
    }
    // The loop reuses divisor for each factor, so without this the last ordinary factor would be
    // returned as a divisor.
    divisor.Clear();
}

// Slot 0 of common is unused. A shared *a is divided out and a shared /b multiplied out, on both
// sides alike: a*b = a*c becomes b = c.
void SolverObj::CancelCommonFactors(ZTPStr& left, ZTPStr& right) {
    if (Halted()) return;
    Trace(L" KZN");
    std::vector<ZTPStr> common = FindCommonFactors(left, right);
    for (std::size_t i = 1; i < common.size() && !Halted(); ++i) {
        const ZTPStr& factor = common[i];
        ZTPStr body = Body(factor);
        if (IsOneToken(body)) continue;  // dividing by 1 changes nothing
        if (IsZeroTerm(body)) {
            // A common divisor 0 is a division by zero; a common factor 0 makes both sides 0,
            // and dividing it out would turn 0 = 0 into an equation that may not hold.
            if (factor[0] == L'/') SetError(SolverDivisionByZero);
            continue;
        }
        wchar_t inverse = factor[0] == L'*' ? L'/' : L'*';
        MultiplyBy(right, inverse, body.c_str());
        MultiplyBy(left, inverse, body.c_str());
    }
}

// An empty term is 0, and a single number is read directly. Another single token, such as a label,
// is not taken for 0. Longer terms are rendered and tested as text, which is costlier and can lead
// back here; zeroTestDepth_ ends that by answering false.
bool SolverObj::IsZeroTerm(const ZTPStr& term) {
    if (Halted()) return false;
    if (term.IsEmpty()) return true;
    const unsigned at = TermUnit::IsAdditive(term[0]) ? 1 : 0;
    if (term.Length() == at + 2 && TermUnit::IsTokenClass(term[at])) {
        if (term[at] != TermUnit::Number) return false;
        double value = 1;
        return ReadWholeNumber(Symbol(term[at + 1]).c_str(), value) && value == 0;
    }
    // The test normalises the term, which clears divisors again: those are not tested anew.
    if (zeroTestDepth_ > 0) return false;
    ++zeroTestDepth_;
    const bool zero = IsZeroText(ZTPStr(RenderTerm(term)));
    --zeroTestDepth_;
    return zero;
}

bool SolverObj::RefuseZeroDivisor(const ZTPStr& divisor) {
    if (!IsZeroTerm(divisor)) return false;
    SetError(SolverDivisionByZero);
    return true;
}

// Removes the first factor whose text equals factor, operator included, so *a does not match /a.
// If nothing remains the summand becomes 1, not the empty text, which would mean 0. The summand is
// unchanged when the result is false.
bool SolverObj::RemoveFactor(ZTPStr& summand, const ZTPStr& factor) {
    ZTPStr rest;
    bool found = false;
    for (unsigned q = 0; q < summand.Length() && !Halted();) {
        ZTPStr f;
        NextFactor(summand, f, q);
        if (!found && f == factor.c_str()) {
            found = true;
            continue;
        }
        rest.Append(f);
    }
    if (!found) return false;
    NormaliseSummand(rest);
    if (rest.IsEmpty()) rest = OneToken();
    summand = rest;
    return true;
}

// Reports the sign of the first summand even when more follow, and 0 if there is none. Empty text
// counts as single, so callers that need a real summand must test for that themselves.
bool SolverObj::IsSingleSummand(const wchar_t* text, wchar_t& sign) {
    ZTPStr term(text);
    ZTPStr summand;
    unsigned pos = 0;
    NextSummand(term, summand, pos, sign);
    return pos >= term.Length();
}

// Makes a term ready to be appended to a product: a becomes *a, while a+1 and -a become *(a+1) and
// *(-a). The bracket keeps a sign from following an operator directly.
void SolverObj::AsFactor(ZTPStr& term) {
    wchar_t sign = 0;
    bool single = IsSingleSummand(term.c_str(), sign);
    RemoveLeadingPlus(term);
    if (single && sign != L'-') {
        term.Insert(0, L"*");
    } else {
        term.Insert(0, L"*(");
        term.AppendChar(L')');
    }
}
