// Combining the factors of each summand: cancelling, numbers, the constant one, powers.

#include "solver/SolverObj.h"
#include "solver/TermPieces.h"

#include "expr/Translatable.h"

#include <cmath>
#include <string>

using namespace TermPieces;

namespace {

// A body that is a number token, with a sign of its own or none: the token's index unit.
wchar_t NumberBody(const ZTPStr& body, bool& negative) {
    // A sign shifts the expected layout by one unit, so a bare number token has length 2 and a
    // signed one length 3. Any other body gives 0, which callers read as "not a number".
    unsigned at = TermUnit::IsAdditive(body[0]) ? 1 : 0;
    negative = body[0] == L'-';
    return body.Length() == at + 2 && body[at] == TermUnit::Number ? body[at + 1] : 0;
}

}  // namespace

void SolverObj::RemovePairElement(std::vector<ZTPStr>& factors, std::size_t index) {
    factors.erase(factors.begin() + static_cast<long>(index));
}

// Each summand is split into factors, every factor is paired with those to its right through
// CollectPair, and what remains is joined again. A summand whose factors all go adds nothing to
// the result, so a term made only of such summands ends up empty.
void SolverObj::CollectTerms(ZTPStr& term) {
    if (Halted()) return;
    Trace(L" EIN");
    std::wstring result;  // a ZTPStr grows by 100 units at a time
    unsigned pos = 0;
    while (pos < term.Length() && !Halted()) {
        ZTPStr summand;
        wchar_t sign = 0;
        NextSummand(term, summand, pos, sign);
        // Slot 0 is an empty placeholder. Real factors count from 1, so a size of 1 means that
        // none are left.
        std::vector<ZTPStr> factors(1);
        for (unsigned q = 0; q < summand.Length() && !Halted();) {
            ZTPStr factor;
            NextFactor(summand, factor, q);
            if (!factor.IsEmpty()) factors.push_back(factor);
        }
        bool negate = false;
        bool zero = false;
        for (std::size_t i = 1; i < factors.size() && !Halted() && !zero; ++i) {
            // CollectPair drops a one only when it is the left partner, and the last factor has no
            // partner to its right. The test i > 1 keeps a lone one, since removing it would turn
            // the summand 1 into nothing.
            if (i > 1 && i == factors.size() - 1 && IsOneToken(Body(factors[i]))) {
                RemovePairElement(factors, i);
                break;
            }
            for (std::size_t j = i + 1; j < factors.size() && !Halted() && !zero;) {
                // On true, j stays where CollectPair left it, because a new element may now stand
                // there and needs its own comparison.
                if (!CollectPair(factors, i, j, negate, zero)) ++j;
            }
        }
        if (zero) factors.resize(1);
        if (factors.size() <= 1) continue;
        ZTPStr rebuilt;
        // An unsigned summand stays unsigned unless combining its numbers turned the sign.
        if (sign || negate) rebuilt.AppendChar(negate ? MergeSigns(sign, L'-') : sign);
        for (std::size_t i = 1; i < factors.size(); ++i) rebuilt.Append(factors[i]);
        NormaliseSummand(rebuilt);
        result += rebuilt.c_str();
    }
    term = result.c_str();
}

// Applies the first rule that fits the pair i, j. True when j is not to move on (the element
// at j changed or j restarts); false when j moves on.
bool SolverObj::CollectPair(std::vector<ZTPStr>& factors, std::size_t i, std::size_t& j,
                            bool& negate, bool& zero) {
    const ZTPStr a = Body(factors[i]);
    const ZTPStr b = Body(factors[j]);
    const wchar_t opI = factors[i][0];
    const wchar_t opJ = factors[j][0];
    bool negativeA = false;
    bool negativeB = false;
    const bool numberA = NumberBody(a, negativeA) != 0;
    const bool numberB = NumberBody(b, negativeB) != 0;
    // Equal bodies under opposite operators cancel, as in x/x. This holds only for a body that is
    // not 0, so that is settled before anything is removed.
    if (a == b.c_str() && opI != opJ) {
        double value = 1.0;
        if (numberA && ReadWholeNumber(Symbol(NumberBody(a, negativeA)).c_str(), value) &&
            value == 0.0) {
            SetError(SolverDivisionByZero);
            zero = true;
            return true;
        }
        if (!numberA && RefuseZeroDivisor(a)) {
            zero = true;
            return true;
        }
        // A number's value has just been checked, but any other body may still become 0, so the
        // cancellation is recorded as a condition on the result.
        if (!numberA) {
            conditionsText.Append(L" ElimSame: ");
            conditionsText.Append(RenderTerm(a));
            conditionsText.Append(L" <> 0\r\n");
        }
        // j lies behind i, so removing it first keeps i valid.
        RemovePairElement(factors, j);
        // With only the placeholder and factor i left, removing i as well would make the summand
        // vanish as if it were 0. So x/x becomes *1, while x/x*y simply loses both.
        if (i == 1 && factors.size() == 2) {
            factors[1] = L"*";
            factors[1].Append(OneToken());
        } else {
            RemovePairElement(factors, i);
        }
        // The element now at i is a different one and has to meet all factors after it.
        j = i + 1;
        return true;
    }
    if (numberA && numberB) return CombineNumbers(factors, i, j, negate, zero);
    // A one multiplies or divides without effect. The partner at j remains, so the summand cannot
    // become empty here.
    if (IsOneToken(a)) {
        RemovePairElement(factors, i);
        j = i + 1;
        return true;
    }
    bool powerA = a.Length() == 2 && a[0] == TermUnit::Power;
    bool powerB = b.Length() == 2 && b[0] == TermUnit::Power;
    // Signed bodies stay apart: the sign does not belong to the base.
    if ((powerA || powerB) && !TermUnit::IsAdditive(a[0]) && !TermUnit::IsAdditive(b[0]))
        return CombinePowers(factors, i, j);
    return false;
}

// Folds two number factors into one number or into a numerator and divisor pair. It returns true
// on every path; failures are reported through SetError, and zero tells the caller to drop the
// summand.
bool SolverObj::CombineNumbers(std::vector<ZTPStr>& factors, std::size_t i, std::size_t& j,
                               bool& negate, bool& zero) {
    FractionRec values[2];
    const std::size_t at[2] = {i, j};
    bool negative = false;
    for (int n = 0; n < 2; ++n) {
        bool signedNegative = false;
        const ZTPStr& text = Symbol(NumberBody(Body(factors[at[n]]), signedNegative));
        if (signedNegative) negative = !negative;
        unsigned pos = 0;
        int error = 0;
        if (!parser->ReadFraction(text.c_str(), pos, error, values[n]) || error) {
            SetError(SolverConstantOverflow);
            return true;
        }
        // A zero multiplier makes the whole summand 0, which is no error; a zero divisor is one.
        if (values[n].Value() == 0.0) {
            if (factors[at[n]][0] == L'/') SetError(SolverDivisionByZero);
            zero = true;
            return true;
        }
    }
    // Signs are kept apart from the fraction arithmetic, which takes a divisor by its magnitude.
    for (FractionRec& value : values) {
        if ((value.Numerator < 0) != (value.Denominator < 0)) negative = !negative;
        value.Numerator = std::fabs(value.Numerator);
        value.Denominator = std::fabs(value.Denominator);
    }
    const wchar_t opI = factors[i][0];
    FractionRec combined;
    // The result stays under opI, so the second number is taken relative to it: /6*2 is /(6/2),
    // that is /3, and /6/2 is /(6*2).
    ZahlFormatObj::CombineFractions(values[0], values[1], combined,
                                    opI == factors[j][0] ? L'*' : L'/');
    // Both inputs are nonzero here, so a 0 in the result means underflow and is refused like an
    // overflow.
    if (!std::isfinite(combined.Numerator) || !std::isfinite(combined.Denominator) ||
        combined.Numerator == 0.0 || combined.Denominator == 0.0 ||
        !std::isfinite(combined.Value())) {
        SetError(SolverConstantOverflow);
        zero = true;
        return true;
    }
    if (negative) negate = !negate;
    ZTPStr first;
    first.AppendChar(opI);
    // A whole numerator over a divisor is kept as two factors instead of a rounded decimal: 2/3
    // under * gives *2 and /3, under / it gives /2 and *3.
    if (std::fmod(combined.Numerator, 1.0) == 0.0 && combined.Denominator != 1.0) {
        ZTPStr second;
        second.AppendChar(opI == L'/' ? L'*' : L'/');
        // Both tokens are made before either factor is overwritten, so a failure leaves the pair
        // as it was.
        if (!AppendNumberToken(first, combined.Numerator) ||
            !AppendNumberToken(second, combined.Denominator))
            return true;
        factors[i] = first;
        factors[j] = second;
        // The pair still consists of two numbers. Without this step the caller would combine the
        // same two again without end.
        ++j;
        return true;
    }
    if (!AppendNumberToken(first, combined.Value())) return true;
    factors[i] = first;
    RemovePairElement(factors, j);
    return true;
}

// Works on the rendered text: the base is cut off at the caret and the exponents are compared or
// added as terms. Returns false, with the factors unchanged, when neither the bases nor the
// exponents match.
bool SolverObj::CombinePowers(std::vector<ZTPStr>& factors, std::size_t i, std::size_t j) {
    const ZTPStr a = Body(factors[i]);
    const ZTPStr b = Body(factors[j]);
    const wchar_t opI = factors[i][0];
    const wchar_t opJ = factors[j][0];
    ZTPStr ta(RenderTerm(a));
    ZTPStr tb(RenderTerm(b));
    unsigned endA = 0;
    unsigned endB = 0;
    parser->ScanOperand(ta, endA, false, false);
    parser->ScanOperand(tb, endB, false, false);
    const bool powerA = a[0] == TermUnit::Power;
    const bool powerB = b[0] == TermUnit::Power;
    const bool caretA = ta[endA] == L'^';
    const bool caretB = tb[endB] == L'^';
    ZTPStr baseA = SliceText(ta, 0, endA);
    ZTPStr exponentA = SliceText(ta, endA + 1, ta.Length());
    ZTPStr exponentB = SliceText(tb, endB + 1, tb.Length());
    // A body that is not a power counts as having exponent 1, so x^2*x also fits. A power token
    // whose scanned operand is not followed by a caret is left alone.
    if (endA > 0 && endA == endB && (caretA || !powerA) && (caretB || !powerB) &&
        baseA == SliceText(tb, 0, endB).c_str()) {
        Describe(QM_TRANSLATABLE(L"Combined two exponential expressions with same base "
                                 "(Base^Exp1*Base^Exp2 -> Base^(Exp1+Exp2))"));
        ZTPStr exponent = caretA ? exponentA : ZTPStr(L"1");
        wchar_t s = opI == opJ ? L'+' : L'-';
        if (caretB) {
            AppendSummand(exponent, s, exponentB.c_str());
        } else {
            exponent.AppendChar(s);
            exponent.AppendChar(L'1');
        }
        TokeniseTerm(exponent, false);
        // The replacement is always written under *, so a leading / moves into the exponent:
        // /x^3*x^5 gives 3-5, negated to 2, hence *x^2.
        if (opI == L'/') MultiplyBy(exponent, L'*', L"-");
        NormaliseTerm(exponent, true);
        if (Halted()) return true;
        ZTPStr exponentText(RenderTerm(exponent));
        ZTPStr replacement(L"*");
        if (exponentText == L"0") {
            replacement.Append(OneToken());
        } else if (exponentText == L"1") {
            // The base alone gets the token it has everywhere else.
            ZTPStr base = baseA;
            TokeniseTerm(base, false);
            replacement.Append(base);
        } else {
            ZTPStr text = baseA;
            text.AppendChar(L'^');
            text.Append(exponentText);
            unsigned index = 0;
            if (!FindOrAddSymbol(text.c_str(), index)) {
                SetError(SolverMemoryOverflow);
                return true;
            }
            replacement.Append(Token(TermUnit::Power, index));
        }
        // The factors are changed only after this check, so a halt leaves the pair in place.
        if (Halted()) return true;
        factors[i] = replacement;
        RemovePairElement(factors, j);
        return true;
    }
    if (caretA && caretB && exponentA == exponentB.c_str()) {
        Describe(QM_TRANSLATABLE(L"Combined two exponential expressions with same exponent "
                                 "(Base1^Exp*Base2^Exp -> (Base1*Base2)^Exp)"));
        ZTPStr base = baseA;
        // opI stays in front of the new power, so the second base is joined relative to it: for
        // /A^n*B^n the base is A/B, kept under /.
        base.AppendChar(opI == opJ ? L'*' : L'/');
        base.Append(SliceText(tb, 0, endB));
        TokeniseTerm(base, false);
        NormaliseTerm(base, true);
        if (Halted()) return true;
        ZTPStr text(RenderTerm(base));
        text.AppendChar(L'^');
        text.Append(exponentA);
        unsigned index = 0;
        if (!FindOrAddSymbol(text.c_str(), index)) {
            SetError(SolverMemoryOverflow);
            return true;
        }
        ZTPStr replacement;
        replacement.AppendChar(opI);
        replacement.Append(Token(TermUnit::Power, index));
        factors[i] = replacement;
        // The next factor slides into position j, where the caller pairs it with the new power at
        // i.
        RemovePairElement(factors, j);
        return true;
    }
    return false;
}
