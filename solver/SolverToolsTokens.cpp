// The tokeniser: a readable equation side into term text, folding number powers on the way.

#include "solver/SolverTools.h"

#include "expr/TermText.h"
#include "expr/Translatable.h"

#include <cmath>

namespace {

// Powers whose bases and exponents hold powers again tokenise recursively; a bound keeps any
// text from exhausting the stack.
constexpr int MaxPowerNesting = 32;
// The scanner's rewrites of '|' and '^' chains end; a bound guards the loop regardless.
constexpr int MaxRescans = 64;

bool IsOperandStart(wchar_t c) {
    return IsAsciiLetter(c) || IsDigit(c) || c == L'[' || c == L'(';
}

// Removes comments and the blanks that carry no meaning, outside labels, before the walk: the
// chain rewrites read a bracketed base only when nothing stands between its parts. A blank
// after a digit stays when a digit or a letter follows (a mixed fraction, a unit word).
// False when a comment or a label is not closed.
bool StripBlanksAndComments(ZTPStr& side) {
    const wchar_t* text = side.c_str();
    ZTPStr kept;
    unsigned pos = 0;
    while (text[pos]) {
        wchar_t c = text[pos];
        if (c == L'[') {
            unsigned close = pos + 1;
            while (text[close] && text[close] != L']') ++close;
            if (!text[close]) return false;
            kept.Append(text + pos, close + 1 - pos);
            pos = close + 1;
        } else if (c == L'"') {
            unsigned close = pos + 1;
            while (text[close] && text[close] != L'"') ++close;
            if (!text[close]) return false;
            pos = close + 1;
        } else if (c == L' ') {
            unsigned next = pos;
            while (text[next] == L' ') ++next;
            bool meaningful = kept.Length() > 0 && IsDigit(kept[kept.Length() - 1]) &&
                              (IsDigit(text[next]) || IsAsciiLetter(text[next]));
            if (meaningful) kept.AppendChar(L' ');
            pos = next;
        } else {
            kept.AppendChar(c);
            ++pos;
        }
    }
    side = kept;
    return true;
}

}  // namespace

void SolverTools::SyntaxError(const ZTPStr& side) {
    SetError(SolverSyntaxError);
    Trace(side.c_str());
}

void SolverTools::TokeniseEquation(ZTPStr& left, ZTPStr& right, bool reset) {
    TokeniseTerm(left, reset);
    TokeniseTerm(right, false);
}

void SolverTools::TokeniseTerm(ZTPStr& side, bool reset) {
    Trace(L" ABS");
    if (reset && !ResetSymbols()) SetError(SolverMemoryOverflow);
    if (!Halted() && !StripBlanksAndComments(side)) SyntaxError(side);
    unsigned pos = 0;
    int depth = 0;
    bool previousAdditive = false;
    bool previousMultiplicative = false;
    // An operand right behind an operand or a ')' would make two factors one.
    bool previousOperand = false;
    while (pos < side.Length() && !Halted()) {
        wchar_t c = side[pos];
        if (IsOperandStart(c)) {
            if (previousOperand) {
                SyntaxError(side);
                break;
            }
            // Behind a '(' the group's first unit may not be '*' or '/'.
            previousOperand = TokeniseOperand(side, pos, depth);
            previousMultiplicative = !previousOperand;
            previousAdditive = false;
        } else if (c == L' ') {
            side.Remove(pos, 1);
        } else if (c == L'"') {
            unsigned close = pos + 1;
            while (side[close] && side[close] != L'"') ++close;
            if (!side[close]) {
                SyntaxError(side);  // a comment that never ends
                break;
            }
            side.Remove(pos, close + 1 - pos);
        } else if (c == L')') {
            if (depth < 1) {
                SetError(SolverParenthesisError);
                Trace(side.c_str());
                break;
            }
            if (previousAdditive || previousMultiplicative) {
                SyntaxError(side);  // an operator with nothing after it
                break;
            }
            --depth;
            ++pos;
            previousAdditive = previousMultiplicative = false;
            previousOperand = true;
        } else {
            if (c == L'\\') {
                side.SetAt(pos, L'/');
                c = L'/';
            }
            bool additive = TermUnit::IsAdditive(c);
            bool multiplicative = TermUnit::IsMultiplicative(c);
            if ((previousAdditive && additive) || (previousMultiplicative && multiplicative) ||
                (!additive && !multiplicative)) {
                SyntaxError(side);
                break;
            }
            previousAdditive = additive;
            previousMultiplicative = multiplicative;
            previousOperand = false;
            ++pos;
        }
    }
    if (!Halted() && (previousAdditive || previousMultiplicative))
        SyntaxError(side);  // the side ends on an operator
}

// Returns whether an operand now stands before pos (false inside a new bracket group).
bool SolverTools::TokeniseOperand(ZTPStr& side, unsigned& pos, int& depth) {
    unsigned start = pos;
    for (int rescan = 0; rescan < MaxRescans && !Halted(); ++rescan) {
        unsigned end = start;
        // A bracketed base whose inside the scanner rewrote is scanned once more, so that the
        // power is distributed now as it would be on reading the result again.
        ZTPStr before;
        if (side[start] == L'(' && rescan < 2) before = side;
        unsigned short cls = parser->ScanOperand(side, end, true, true);
        if (cls == ParserObj::TokenPowerChain && !before.IsEmpty() && before != side.c_str())
            continue;
        switch (cls) {
        case ParserObj::TokenNumber:
        case ParserObj::TokenLabel:
        case ParserObj::TokenBuiltin:
            MakeToken(side, start, end, static_cast<wchar_t>(cls));
            pos = end;
            return true;
        case ParserObj::TokenPowerChain:
            allowRescan_ = rescan < 2;
            switch (FoldPower(side, end, start, depth)) {
            case PowerOutcome::MakeToken:
                MakeToken(side, start, end, TermUnit::Power);
                pos = end;
                return true;
            case PowerOutcome::Folded:
                pos = end;
                return true;
            case PowerOutcome::Rescan:
                continue;
            }
            return true;
        case ParserObj::TokenGroup:
            ++depth;
            pos = start + 1;
            return false;
        case ParserObj::TokenParallelChain:
            Describe(QM_TRANSLATABLE(L"Resolved Parallel expression (A || B -> (A*B)/(A+B))"));
            continue;
        case ParserObj::TokenDistributedPower:
            Describe(
                QM_TRANSLATABLE(L"Exponents multiplied (Base^Exp1^Exp2 -> Base^(Exp1*Exp2))"));
            continue;
        default:
            break;
        }
        break;
    }
    SyntaxError(side);
    pos = side.Length();
    return false;
}

bool SolverTools::MakeToken(ZTPStr& side, unsigned start, unsigned& end, wchar_t cls) {
    if (Halted()) return false;
    // A number reads the blanks before a unit word; they are no part of its text.
    while (end > start + 1 && side[end - 1] == L' ') side.Remove(--end, 1);
    unsigned index = 0;
    if (!FindOrAddSymbol(SliceText(side, start, end).c_str(), index)) {
        SetError(SolverMemoryOverflow);
        return false;
    }
    if (end - start >= 2) {  // in place: no copy of the whole side per token
        side.SetAt(start, cls);
        side.SetAt(start + 1, static_cast<wchar_t>(index));
        side.Remove(start + 2, end - start - 2);
    } else {
        const wchar_t token[] = {cls, static_cast<wchar_t>(index), 0};
        side.Remove(start, end - start);
        side.Insert(start, token);
    }
    end = start + 2;
    return true;
}

bool SolverTools::NormalisePowerOperand(ZTPStr& side, unsigned& end, unsigned& start, int& depth) {
    allowRescan_ = false;
    return FoldPower(side, end, start, depth) == PowerOutcome::MakeToken;
}

SolverTools::PowerOutcome SolverTools::FoldPower(ZTPStr& side, unsigned& end, unsigned& start,
                                                 int& depth) {
    const bool allowRescan = allowRescan_;  // the nested tokenising below sets it again
    unsigned op = start;
    parser->ScanOperand(side, op, false, false);
    if (op >= end || side[op] != L'^') return PowerOutcome::MakeToken;
    ZTPStr exponent = SliceText(side, op + 1, end);
    for (unsigned i = 0; i < exponent.Length(); ++i)
        if (exponent[i] == L'^') {
            SyntaxError(side);
            return PowerOutcome::MakeToken;
        }
    if (exponent[0] == L'(' && exponent[exponent.Length() - 1] == L')') {
        exponent.Remove(exponent.Length() - 1, 1);
        exponent.Remove(0, 1);
    }
    if (++powerNesting_ > MaxPowerNesting) SyntaxError(side);
    ZTStrObj saved = symbols;
    ZTPStr base = SliceText(side, start, op);
    TokeniseTerm(exponent, false);
    NormaliseTerm(exponent, false);
    TokeniseTerm(base, false);
    NormaliseTerm(base, false);
    --powerNesting_;
    if (Halted()) return PowerOutcome::MakeToken;

    double factor = 1.0;
    if (!FoldExponent(base, exponent, factor)) return PowerOutcome::MakeToken;
    BracketTerm(exponent);
    ZTPStr exponentText = RenderTerm(exponent);

    PowerOutcome outcome = PowerOutcome::MakeToken;
    side.Remove(op + 1, end - op - 1);
    end = op + 1;
    if (exponent.IsEmpty() || exponentText == L"0") {  // x^0 is 1
        side.Remove(start, end - start);
        end = start;
        outcome = PowerOutcome::Folded;
    } else if (exponentText == L"1") {
        // x^1 is x: the base is scanned again as the operand it is, so that it gets the same
        // token as everywhere else.
        side.Remove(op, 1);
        end = op;
        outcome = PowerOutcome::Rescan;
    } else {
        side.Insert(end, exponentText.c_str());
        end += exponentText.Length();
        BracketTerm(base);
        ZTPStr baseText = RenderTerm(base);
        // A base that now reads as a bracketed quotient or product (a fraction's number) is
        // scanned again, so that the chain rewrite sees what a later reading will see.
        if (allowRescan && baseText[0] == L'(' && baseText != SliceText(side, start, op).c_str())
            outcome = PowerOutcome::Rescan;
        side.Remove(start, op - start);
        side.Insert(start, baseText.c_str());
        end = end - (op - start) + baseText.Length();
    }
    symbols = saved;
    if (Halted()) return PowerOutcome::MakeToken;
    if (factor != 1.0 || outcome == PowerOutcome::Folded) {
        if (factor != 1.0)
            Describe(QM_TRANSLATABLE(L"Constant extracted from exponent "
                                     "(Base^(Exp+Const) -> Base^Const*Base^Exp)"));
        InsertFactor(side, end, start, depth, factor, outcome != PowerOutcome::Folded);
    }
    return outcome;
}

// Step 5 of the fold: number summands of the exponent of a number base move into the factor.
// False when a fold divides by zero (the error is set).
bool SolverTools::FoldExponent(const ZTPStr& base, ZTPStr& exponent, double& factor) {
    ZTPStr summand;
    wchar_t sign = 0;
    unsigned pos = 0;
    NextSummand(base, summand, pos, sign);
    double baseValue = 0.0;
    bool numberBase = pos >= base.Length() && summand.Length() == 2 &&
                      summand[0] == TermUnit::Number &&
                      ReadWholeNumber(Symbol(summand[1]).c_str(), baseValue);
    if (!numberBase) return true;
    if (sign == L'-') baseValue = -baseValue;

    ZTPStr kept;
    pos = 0;
    while (pos < exponent.Length() && !Halted()) {
        NextSummand(exponent, summand, pos, sign);
        double v = 0.0;
        if (summand.Length() == 2 && summand[0] == TermUnit::Number &&
            ReadWholeNumber(Symbol(summand[1]).c_str(), v)) {
            bool divide = sign == L'-';
            if (baseValue == 0.0 && (divide ? v >= 0.0 : v < 0.0)) {
                SetError(SolverDivisionByZero);  // 0 to a negative power
                return false;
            }
            double power = std::pow(baseValue, v);
            double folded = divide ? factor / power : factor * power;
            // A value that overflows or is no number stays in the exponent unfolded.
            if (std::isfinite(folded) && (folded != 0.0 || baseValue == 0.0)) {
                factor = folded;
                continue;
            }
        }
        if (sign)
            kept.AppendChar(sign);
        else if (!kept.IsEmpty())
            kept.AppendChar(L'+');
        kept.Append(summand);
    }
    // A '+' left in front of the first kept summand says nothing.
    if (kept[0] == L'+') kept.Remove(0, 1);
    exponent = kept;
    return !Halted();
}

// Step 9 of the fold: the factor's number token goes before the operand, its sign as a sign
// unit (bracketed where a sign may not stand), the operand and the factor in brackets while an
// exponent remains.
void SolverTools::InsertFactor(ZTPStr& side, unsigned& end, unsigned& start, int& depth,
                               double factor, bool exponentRemains) {
    ZTPStr text;
    unsigned index = 0;
    if (!NumberText(text, std::fabs(factor)) || !FindOrAddSymbol(text.c_str(), index)) {
        SetError(SolverMemoryOverflow);
        return;
    }
    ZTPStr inserted;
    bool negative = factor < 0.0;
    bool bracketSign = negative && !exponentRemains && start > 0 &&
                       TermUnit::IsAdditive(side[start - 1]);
    if (exponentRemains || bracketSign) inserted.AppendChar(L'(');
    if (negative) inserted.AppendChar(L'-');
    inserted.AppendChar(TermUnit::Number);
    inserted.AppendChar(static_cast<wchar_t>(index));
    if (exponentRemains) {
        inserted.AppendChar(L'*');
        side.Insert(end, L")");
        ++depth;
    } else if (bracketSign) {
        inserted.AppendChar(L')');
    }
    side.Insert(start, inserted.c_str());
    start += inserted.Length();
    end += inserted.Length();
    if (!exponentRemains) end = start;
}
