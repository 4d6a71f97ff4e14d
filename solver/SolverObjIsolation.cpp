// Isolating a label: the summands of both sides are sorted into those without the label, those
// that hold it once and those that hold it as a square or higher power, and the rest is divided
// by the label's coefficient.

#include "solver/SolverObj.h"
#include "solver/TermPieces.h"

#include "expr/FractionRec.h"
#include "expr/WideText.h"

#include <cmath>
#include <cwchar>

using namespace TermPieces;

namespace {

// The working texts of one isolation; they stand for
// coefficient * label = rest + powerPart * label^power.
struct IsolationParts {
    // Summands without the label, with the signs they have once both sides are brought to the
    // left.
    ZTPStr rest;
    ZTPStr coefficient;
    ZTPStr powerPart;
    int power = 0;
    // Set when the label stands behind a division; coefficient and rest then describe 1/label
    // until they are swapped.
    bool divisorMode = false;
    // Tells the first occurrence of the label, which fixes divisorMode, from later ones, which
    // must agree with it.
    bool occurred = false;
    ZTPStr labelCopy;
};

bool IsSignedOne(const ZTPStr& term) {
    // Accepts the number token 1 with or without a sign; the length test comes first, so the reads
    // from the end stay inside the text.
    const unsigned n = term.Length();
    return (n == 2 || (n == 3 && TermUnit::IsAdditive(term[0]))) && term[n - 2] == TermUnit::Number &&
           term[n - 1] == TermUnit::OneIndex;
}

}  // namespace

// A power token whose operand is exactly the label's symbol, squared.
static bool IsSquareOfLabel(SolverObj& solver, const ZTPStr& factor, const ZTPStr& labelToken) {
    if (factor.Length() != 3 || factor[1] != TermUnit::Power) return false;
    ZTPStr text = solver.Symbol(factor[2]);
    const ZTPStr label = solver.Symbol(labelToken[1]);
    unsigned pos = 0;
    if (!solver.parser->ScanOperand(text, pos, false, false) || pos >= text.Length()) return false;
    if (SliceText(text, 0, pos) != label.c_str() || text[pos] != L'^') return false;
    double value = 0;
    if (!solver.ReadWholeNumber(text.c_str() + pos + 1, value)) return false;
    // Of the whole numbers, only 2 passes all three tests, so [x]^2 is accepted and [x]^3 is not.
    return value > 0 && value <= 3 && std::fmod(value, 2.0) == 0;
}

// Solves left = right for the label. On success left becomes the label and right its value. If the
// label cannot be isolated, labelToken is cleared as the signal and both sides stay as they were,
// since they are written at the very end.
void SolverObj::IsolateLabel(ZTPStr& left, ZTPStr& right, ZTPStr& labelToken, bool extract) {
    if (Halted()) return;
    Trace(L" ISO");
    if (labelToken.Length() != 2) {
        labelToken.Clear();
        return;
    }
    IsolationParts parts;
    for (int side = 0; side < 2 && !Halted(); ++side) {
        const ZTPStr& term = side == 0 ? left : right;
        unsigned pos = 0;
        while (pos < term.Length() && !Halted()) {
            ZTPStr summand;
            wchar_t sign = 0;
            NextSummand(term, summand, pos, sign);
            // Everything is brought to the left: summands of the left side keep their sign, those
            // of the right side change it. For 2*x+3 = 7 that makes 2*x+3-7.
            const bool negative = side == 0 ? sign == L'-' : sign != L'-';
            ZTPStr text(negative ? L"-" : L"+");
            int count = 0;
            for (unsigned q = 0; q < summand.Length() && !Halted();) {
                ZTPStr factor;
                NextFactor(summand, factor, q);
                int weight = 0;
                if (IsSquareOfLabel(*this, factor, labelToken))
                    weight = 2;
                else if (factor.Length() == 3 && factor[1] == labelToken[0] && factor[2] == labelToken[1])
                    weight = 1;
                if (weight == 0) {
                    text.Append(factor);
                    continue;
                }
                if (count == 0) parts.labelCopy = labelToken;
                // A square counts 2 and the plain label 1, so x*x and x^2 land in the same power.
                count += weight;
                const wchar_t op = factor[0];
                // The first occurrence decides between label and 1/label. An equation that mixes
                // them, such as x+1/x = 3, would become quadratic and is refused here.
                if (op == L'/' && !parts.occurred) {
                    parts.divisorMode = true;
                } else if ((op == L'/' && !parts.divisorMode) || (op == L'*' && parts.divisorMode)) {
                    SetError(SolverNoSquareResult);
                    return;
                }
                parts.occurred = true;
            }
            // A bare label leaves just the sign, which stands for the coefficient 1.
            if (text.Length() == 1) text.Append(OneToken());
            NormaliseSummand(text);
            if (count == 0) {
                parts.rest.Append(text);
            } else if (count == 1) {
                // Moving the label summands to the other side of the equation turns their sign:
                // 2*x+3-7 gives the coefficient -2 and the rest 3-7, meaning -2*x = -4.
                text.SetAt(0, text[0] == L'-' ? L'+' : L'-');
                parts.coefficient.Append(text);
            } else {
                // Two different powers of the label, such as a square and a cube, cannot be
                // handled together.
                if (parts.power != 0 && parts.power != count) {
                    labelToken.Clear();
                    return;
                }
                parts.powerPart.Append(text);
                parts.power = count;
            }
        }
    }
    if (Halted()) return;
    ZTPStr& rest = parts.rest;
    ZTPStr& coefficient = parts.coefficient;
    // For 6/x = 3 the parts say -6*(1/x) = -3. Swapped, they read -3*x = -6, so the steps below
    // need no special case.
    if (parts.divisorMode) std::swap(rest, coefficient);

    // In a/b*x = 1, multiplying both sides by b gives a*x = b, which avoids a fraction within a
    // fraction in the result.
    if (IsSignedOne(rest)) {
        ZTPStr divisor;
        FindFirstDivisor(coefficient, divisor);
        if (!divisor.IsEmpty()) EliminateDivisor(coefficient, rest, Body(divisor).c_str());
    }
    wchar_t sign = 0;
    // A coefficient 1/b moves to the other side as a factor. The text passed on begins with the
    // division sign, and dividing by /b multiplies by b, so x/b = c becomes x = c*b.
    if (!rest.IsEmpty() && !coefficient.IsEmpty() && IsSingleSummand(coefficient.c_str(), sign)) {
        unsigned at = sign ? 1 : 0;
        if (coefficient.Length() > at + 2 && coefficient[at] == TermUnit::Number &&
            coefficient[at + 1] == TermUnit::OneIndex && coefficient[at + 2] == L'/') {
            MultiplyBy(rest, L'/', coefficient.c_str() + at + 2);
            coefficient.Clear();
            if (sign) coefficient.AppendChar(sign);
            coefficient.Append(OneToken());
        }
    }
    CollectTerms(coefficient);
    CollectTerms(rest);
    SumConstants(rest);
    unsigned zero = 0;
    if (rest.IsEmpty() && !Halted()) {
        if (FindOrAddSymbol(L"0", zero))
            rest = Token(TermUnit::Number, zero);
        else
            SetError(SolverMemoryOverflow);
    }
    SumConstants(coefficient);
    MergeEqualSummands(coefficient);
    MergeEqualSummands(rest);
    // With a power present, cancelling here would change rest and coefficient but not powerPart,
    // and the equation would no longer hold.
    if (parts.power == 0) {
        CancelCommonFactors(rest, coefficient);
        if (shortingOption) EliminateCommonFactor(rest, coefficient);
    }
    // Counts plus against minus signs in the coefficient. If minus prevails, as in -a-b+c, all
    // parts of the equation change sign together; a draw is left alone.
    int balance = 0;
    for (unsigned pos = 0; pos < coefficient.Length() && !Halted();) {
        ZTPStr summand;
        wchar_t s = 0;
        NextSummand(coefficient, summand, pos, s);
        balance += s == L'-' ? -1 : 1;
    }
    if (balance < 0) {
        MultiplyBy(rest, L'*', L"-");
        MultiplyBy(coefficient, L'*', L"-");
        if (!parts.powerPart.IsEmpty()) MultiplyBy(parts.powerPart, L'*', L"-");
    }
    FactorOut(rest);
    FactorOut(coefficient);
    // Factoring out can bring to light a sum that one side holds as a bracket factor and the
    // other is, such as ([a]-[c]): it cancels, with the condition that it is not 0.
    if (parts.power == 0 && !CancelSharedSum(rest, coefficient)) CancelSharedSum(coefficient, rest);
    if (Halted()) return;

    // Powers are solved just for the searched label, compared as rendered text in square brackets,
    // and not when the label stands in a divisor.
    if (parts.power >= 2) {
        ZTPStr wanted = searchedLabel;
        if (wanted[0] != L'[') {
            wanted.Insert(0, L"[");
            wanted.AppendChar(L']');
        }
        ZTPStr rendered(RenderTerm(parts.labelCopy));
        if (rendered != wanted.c_str() || parts.divisorMode) {
            labelToken.Clear();
            return;
        }
        // Without a linear part the power is undone directly. The coefficient is then set to 1, so
        // that the division below leaves the result as it is.
        if (coefficient.IsEmpty()) {
            RemoveExponentByInverse(rest, parts.labelCopy, parts.powerPart, parts.power);
            coefficient = OneToken();
        } else if (!parts.powerPart.IsEmpty() && parts.power == 2) {
            SolveQuadratic(coefficient, rest, parts.labelCopy, parts.powerPart);
        } else {
            labelToken.Clear();
            return;
        }
        if (Halted()) return;
    }
    // An empty coefficient means the label is absent or has cancelled out, so there is nothing to
    // divide by.
    if (coefficient.IsEmpty() || CoefficientVanishes(coefficient)) {
        labelToken.Clear();
        return;
    }
    DivideByCoefficient(coefficient, rest, extract);
    if (Halted()) return;
    left = parts.labelCopy;
    right = rest;
    CollectTerms(right);
}

// Cancels sum against an equal bracket factor of holder: a*(b-c) and b-c become a and 1, and the
// condition (b-c) <> 0 is noted. The holder must be one summand and the sum at least two. The
// comparison is by text, so the order of the summands matters. On false both terms are unchanged.
bool SolverObj::CancelSharedSum(ZTPStr& holder, ZTPStr& sum) {
    if (Halted() || holder.IsEmpty() || sum.IsEmpty()) return false;
    wchar_t sign = 0;
    if (IsSingleSummand(sum.c_str(), sign) || !IsSingleSummand(holder.c_str(), sign)) return false;
    ZTPStr wanted = sum;
    RemoveLeadingPlus(wanted);
    ZTPStr summand;
    unsigned pos = 0;
    NextSummand(holder, summand, pos, sign);
    for (unsigned q = 0; q < summand.Length() && !Halted();) {
        ZTPStr factor;
        NextFactor(summand, factor, q);
        if (factor[0] != L'*' || !IsBracketFactor(factor) || TermUnit::IsAdditive(factor[1])) continue;
        ZTPStr content = GroupContent(factor);
        RemoveLeadingPlus(content);
        if (content != wanted.c_str()) continue;
        // Cancelling divides both by the sum, which must not be 0.
        if (IsZeroTerm(sum) || !RemoveFactor(summand, factor)) return false;
        conditionsText.Append(L" Elim: ");
        conditionsText.Append(RenderTerm(factor.c_str() + 1));
        conditionsText.Append(L" <> 0\r\n");
        holder.Clear();
        if (sign == L'-') holder.AppendChar(L'-');
        holder.Append(summand);
        sum = OneToken();
        return true;
    }
    return false;
}

bool SolverObj::CoefficientVanishes(const ZTPStr& coefficient) {
    // Only a coefficient that names extracted constants can hide a 0 from the rules.
    const ZTPStr readable(RenderTerm(coefficient));
    // The text search comes first because it is cheap and spares most terms the zero test. The
    // "[@" it looks for begins the names that DivideByCoefficient makes.
    return std::wcsstr(readable.c_str(), L"[@") != nullptr && IsZeroText(readable);
}

void SolverObj::DivideByCoefficient(ZTPStr& coefficient, ZTPStr& rest, bool extract) {
    if (Halted()) return;
    RemoveLeadingPlus(coefficient);
    RemoveLeadingPlus(rest);
    FractionRec r, c;
    // Two constants are divided at once by multiplying with the reciprocal: 3/4 by 2 gives 3*1
    // over 4*2, so 3/8. The coefficient is then used up and cleared.
    if (ReadConstantSummand(rest, r) && ReadConstantSummand(coefficient, c)) {
        if (c.Numerator == 0) {
            SetError(SolverDivisionByZero);
            return;
        }
        FractionRec quotient;
        quotient.Numerator = r.Numerator * c.Denominator;
        quotient.Denominator = r.Denominator * c.Numerator;
        quotient.Mixed = r.Mixed;
        if (!std::isfinite(quotient.Numerator) || !std::isfinite(quotient.Denominator) ||
            !std::isfinite(quotient.Value())) {
            SetError(SolverConstantOverflow);
            return;
        }
        ReduceFraction(quotient);
        rest.Clear();
        coefficient.Clear();
        AppendConstant(quotient.Numerator, quotient.Denominator, rest);
    } else if (coefficient.Length() > 3) {
        coefficient.Insert(0, L"(");
        coefficient.AppendChar(L')');
    } else if (!coefficient.IsEmpty()) {
        // The minus of a single token moves into rest, and a remaining 1 is dropped: -1*x = a
        // becomes x = -a with no divisor.
        if (coefficient[0] == L'-') {
            MultiplyBy(rest, L'*', L"-");
            coefficient.Remove(0, 1);
        }
        if (IsOneToken(coefficient)) coefficient.Clear();
    }
    if (rest.Length() > 2 && !coefficient.IsEmpty()) {
        rest.Insert(0, L"(");
        rest.AppendChar(L')');
    }
    // An empty rest is 0, which stays 0 after the division, so the divisor is dropped.
    if (rest.IsEmpty()) {
        unsigned zero = 0;
        if (FindOrAddSymbol(L"0", zero))
            rest = Token(TermUnit::Number, zero);
        else
            SetError(SolverMemoryOverflow);
        return;
    }
    if (coefficient.IsEmpty() || Halted()) return;
    if (!(extract && FunctionArrObj::CheckBrackets(searchedLabel.c_str()) && IsConstantTerm(coefficient))) {
        rest.AppendChar(L'/');
        rest.Append(coefficient);
        return;
    }
    // A constant coefficient gets a name of its own, defined by an equation of the run.
    ZTPStr aux = searchedLabel;
    if (aux.IsEmpty() || aux[0] != L'[') {
        aux.Insert(0, L"[");
        aux.AppendChar(L']');
    }
    // Builds the name from the searched label: [x] becomes [@x-0] while auxLabelCount is 0. The
    // count goes up after use, so the next constant gets another name.
    aux.Insert(1, L"@");
    aux.Truncate(aux.Length() - 1);
    aux.AppendChar(L'-');
    AppendInt(aux, auxLabelCount);
    aux.AppendChar(L']');
    ZTPStr definition(RenderTerm(coefficient));
    ZTPStr quotient(RenderTerm(rest));
    quotient.AppendChar(L'/');
    quotient.Append(aux);
    AppendExtraEquation(aux, definition);
    ++auxLabelCount;
    coefficient = definition;
    // The definition and quotient are readable text at this point and must be turned back into
    // tokens before the caller can go on with rest.
    TokeniseEquation(coefficient, quotient, false);
    rest = quotient;
}

void SolverObj::AppendExtraEquation(const ZTPStr& left, const ZTPStr& right) {
    if (Halted() || !equations) return;
    // The new entry is reached through Current, so the caller's selection is saved and put back
    // afterwards.
    const int saved = equations->Index();
    equations->AppendNew();
    CpxObj& entry = equations->Current();
    entry.Label = left;
    entry.Term = right;
    entry.Flags |= SolverUsedMark;
    equations->Select(saved);
}
