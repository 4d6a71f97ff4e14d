// Solving one equation for a label, and the inversions that free a label from inside a function
// or a power: the inverse function, the inverse exponent (with the second solution of an even
// root), the logarithm, the root of a power and the quadratic formula.

#include "solver/SolverObj.h"
#include "solver/TermPieces.h"

#include "expr/BuiltinFunctionTable.h"
#include "expr/Translatable.h"
#include "expr/WideText.h"

#include <cmath>

using namespace TermPieces;

namespace {

// The solver dialog translates each line of the description log.
const wchar_t* const InverseDescription = QM_TRANSLATABLE(
    L"Removed exponent by applying its inversion (Base^Exp^(1/Exp) -> Base)");
const wchar_t* const QuadraticDescription = QM_TRANSLATABLE(
    L"Solved square expression (A*x^2+B*x+C = 0 -> x1/2 = (-B+-sqrt(B^2-4*A*C)/(2*A))");
const wchar_t* const LogarithmDescription = QM_TRANSLATABLE(
    L"Solve for exponent using ln (ln(Base^Exp) -> Exp*ln(Base))");
const wchar_t* const ArcusDescription = QM_TRANSLATABLE(
    L"Solve by using arcus function (B = func(A) -> A = func^-1(B))");

// wcsstr finds an empty string in any text, so an empty part is ruled out first and counts as not
// contained.
bool Contains(const ZTPStr& text, const ZTPStr& part) {
    return !part.IsEmpty() && std::wcsstr(text.c_str(), part.c_str()) != nullptr;
}

// The class of the token that carries index in the sides, 0 when none does.
wchar_t TokenClassOf(const ZTPStr& left, const ZTPStr& right, wchar_t index) {
    // A token is two characters, its class and then its symbol index. The bound i + 1 < Length()
    // ensures that a class has an index behind it.
    for (const ZTPStr* term : {&left, &right})
        for (unsigned i = 0; i + 1 < term->Length(); ++i)
            if (TermUnit::IsTokenClass((*term)[i])) {
                if ((*term)[i + 1] == index) return (*term)[i];
                // Steps over the index as well, since an index may have the same value as a class
                // character and would otherwise be read as the start of a token.
                ++i;
            }
    return 0;
}

}  // namespace

// Readable text -> term text -> normalised -> readable text again.
static ZTPStr NormalisedText(SolverObj& solver, const ZTPStr& text, bool bracket) {
    // Works on a copy, so the caller's text stays as it is. With bracket set, the result can stand
    // as one operand in a larger text, for example in front of "^".
    ZTPStr term = text;
    solver.TokeniseTerm(term, false);
    solver.NormaliseTerm(term, bracket);
    return ZTPStr(solver.RenderTerm(term));
}

static ZTPStr NegatedText(SolverObj& solver, const ZTPStr& text) {
    ZTPStr term = text;
    solver.TokeniseTerm(term, false);
    solver.MultiplyBy(term, L'*', L"-");
    return ZTPStr(solver.RenderTerm(term));
}

// "(a+b)" or "(a-b)".
static ZTPStr BracketedSum(const ZTPStr& a, wchar_t sign, const ZTPStr& b) {
    // The brackets make a division appended later apply to the whole sum, as SolveQuadratic needs
    // when it puts "\" and the denominator behind it.
    ZTPStr sum(L"(");
    sum.Append(a);
    sum.AppendChar(sign);
    sum.Append(b);
    sum.AppendChar(L')');
    return sum;
}

// label goes in as the label wanted and comes out as the label solved for, or empty when there is
// no result. With choose set, a label is picked from the symbol table instead. The work is done on
// copies, so a stop before the sides are rendered leaves left and right as they were passed.
void SolverObj::SolveForLabel(ZTPStr& left, ZTPStr& right, ZTPStr& label, bool choose,
                              bool extract, bool nested) {
    if (Halted()) {
        label.Clear();
        return;
    }
    ZTPStr workLeft = left;
    ZTPStr workRight = right;
    if (traceLog) {
        traceLog->Append(L"\r\n");
        traceLog->Append(label);
        Trace(L" FAL");
    }
    const ZTPStr requested = label;
    TokeniseEquation(workLeft, workRight, !nested);
    if (Halted()) {
        label.Clear();
        return;
    }

    ZTPStr token;
    bool handled = false;
    if (!label.IsEmpty()) {
        for (int i = 0; i < SymbolCount(); ++i) {
            if (symbols[i] != label.c_str()) continue;
            // A symbol that only stands inside another operand is no entry of its own.
            const wchar_t cls = TokenClassOf(workLeft, workRight, static_cast<wchar_t>(i));
            // With no token and handled still false, the search further down looks for an operand
            // that holds the label, such as sin([x]).
            if (cls == 0) break;
            // A kept label is not solved for. Setting handled skips the operand search, yet the
            // sides are still tidied and written back.
            if (keptLabels.count(label)) {
                handled = true;
            } else {
                // The operand keeps the class it has in the sides: a function or power operand
                // is isolated as the token that stands for it.
                token = Token(cls, static_cast<unsigned>(i));
            }
            break;
        }
    }
    if (!token.IsEmpty() || choose) {
        CollectTerms(workLeft);
        CollectTerms(workRight);
        MultiplyOut(workLeft, workRight);
        handled = true;
        // search lives outside the loop so that, with choose set, each new try resumes behind the
        // symbol tried last. Without choose the body runs once.
        int search = 0;
        do {
            if (choose) {
                token.Clear();
                for (; search < SymbolCount() && !Halted(); ++search) {
                    const ZTPStr& text = symbols[search];
                    // Only bracketed labels qualify; those starting with "[@" and the kept ones
                    // are passed over.
                    if (text[0] == L'[' && text[1] != L'@' && !keptLabels.count(text)) {
                        token = Token(TermUnit::Label, static_cast<unsigned>(search++));
                        break;
                    }
                }
            }
            if (!token.IsEmpty() && !Halted()) {
                const ZTPStr savedToken = token, savedLeft = workLeft, savedRight = workRight;
                IsolateLabel(workLeft, workRight, token, extract);
                // One retry: the sides and the token go back to their saved state and both sides
                // are multiplied by the token, which raises each of its powers by one. For
                // instance x+1\x = 3 becomes x^2+1 = 3*x. If the second attempt reports the same
                // error, it stays set.
                if (errorCode == SolverNoSquareResult) {
                    errorCode = 0;
                    token = savedToken;
                    workLeft = savedLeft;
                    workRight = savedRight;
                    MultiplyBy(workLeft, L'*', token.c_str());
                    MultiplyBy(workRight, L'*', token.c_str());
                    IsolateLabel(workLeft, workRight, token, extract);
                }
            }
            label = token.IsEmpty() ? ZTPStr() : ZTPStr(Symbol(token[1]));
        } while (choose && search < SymbolCount() && label.IsEmpty() && !Halted());
    }
    if (token.IsEmpty() && !choose) label.Clear();
    if (Halted()) {
        label.Clear();
        return;
    }
    // When the label was neither solved nor handled, left and right keep the caller's text, and
    // the operand search below starts from that.
    if (!label.IsEmpty() || handled) {
        MergeRepeatedFactors(workLeft);
        MergeRepeatedFactors(workRight);
        FactorOut(workLeft);
        FactorOut(workRight);
        if (Halted()) {
            label.Clear();
            return;
        }
        left = RenderTerm(workLeft);
        right = RenderTerm(workRight);
        if (right.IsEmpty()) right = L"0";
    }
    // The label stands only inside another operand. That operand is solved for as if it were a
    // label, then opened by InvertOperand, and the result is solved for the label itself. The
    // nested flag keeps the inner call from starting this search again.
    if (label.IsEmpty() && !requested.IsEmpty() && !handled && !nested) {
        bool tried = false;
        for (int i = 1; i < SymbolCount() && label.IsEmpty() && !tried && !Halted(); ++i) {
            const ZTPStr operand = symbols[i];
            if (!Contains(operand, requested)) continue;
            ZTPStr e = left, d = right;
            label = operand;
            SolveForLabel(e, d, label, false, extract, true);
            // If the label is gone from the left side there is nothing to invert here, so the next
            // operand is tried. The first operand that passes ends the search, whether or not its
            // inversion succeeds.
            if (!Contains(e, requested)) {
                label.Clear();
                continue;
            }
            tried = true;
            label = InvertOperand(e, d, requested, extract) ? e : ZTPStr();
            if (!label.IsEmpty() && !Halted()) {
                label = requested;
                // Called with nested off, so a further layer can be opened in turn: ln(sin([x]))
                // is freed first from ln and then from sin.
                SolveForLabel(e, d, label, false, extract, false);
                // The caller's sides change only when the inner solve gives back the very label
                // that was requested.
                if (label == requested.c_str()) {
                    left = e;
                    right = d;
                }
            }
        }
        if (Halted()) label.Clear();
    }
    RemoveLeadingPlus(left);
    RemoveLeadingPlus(right);
    if (right == L"-0") right = L"0";
}

// Expects the operand alone in e and the other side in d. False means that no inversion applies or
// that the run was halted.
bool SolverObj::InvertOperand(ZTPStr& e, ZTPStr& d, const ZTPStr& requested, bool /*extract*/) {
    unsigned pos = 0;
    unsigned char builtin = 255;
    unsigned short cls = parser->ClassifyToken(e.c_str(), pos, builtin);
    const unsigned char function = cls == ParserObj::TokenBuiltin ? builtin : 255;
    unsigned char next = builtin;
    // Reads past function names that take arguments until their argument has been read too,
    // leaving pos behind the whole operand. In sin([x])^2 it stops at "^", so the power, which is
    // applied last, is undone first.
    while (cls == ParserObj::TokenBuiltin && next < BuiltinCount &&
           BuiltinFunctionTable[next].ArgCount > 0 && pos < e.Length() && !Halted())
        cls = parser->ClassifyToken(e.c_str(), pos, next);
    if (pos < e.Length()) {
        if (e[pos] != L'^') return false;
        return InvertPower(e, d, requested, pos);
    }
    // 255 marks an operand that does not start with a built-in function; a function with an empty
    // inverse name cannot be undone either.
    if (function >= BuiltinCount || !BuiltinFunctionTable[function].InverseName[0]) return false;
    const unsigned nameLength = static_cast<unsigned>(std::wcslen(BuiltinFunctionTable[function].Name));
    // The name is cut off by its length from the start of e, so a leading sign or a missing
    // argument would make that cut wrong.
    if (TermUnit::IsAdditive(e[0]) || nameLength >= e.Length()) return false;
    Describe(ArcusDescription);
    ZTPStr inner = NormalisedText(*this, d, false);
    d = BuiltinFunctionTable[function].InverseName;
    d.AppendChar(L'(');
    d.Append(inner);
    d.AppendChar(L')');
    // Only the name goes: sin([x]) becomes ([x]), its brackets kept.
    e.Remove(0, nameLength);
    return true;
}

// p is the position of "^" in e. A label first found before it is freed by taking a root,
// otherwise by a logarithm; a label on both sides of "^" takes the first way.
bool SolverObj::InvertPower(ZTPStr& e, ZTPStr& d, const ZTPStr& requested, unsigned p) {
    const ZTPStr base = SliceText(e, 0, p);
    const ZTPStr exponent = SliceText(e, p + 1, e.Length());
    const wchar_t* first = std::wcsstr(e.c_str(), requested.c_str());
    if (first && static_cast<unsigned>(first - e.c_str()) < p) {
        ZTPStr x = exponent;
        if (x.Length() >= 2 && x[0] == L'(' && x[x.Length() - 1] == L')') {
            x.Remove(x.Length() - 1, 1);
            x.Remove(0, 1);
        }
        TokeniseTerm(x, false);
        CollectTerms(x);
        x = RenderTerm(x);
        Describe(InverseDescription);
        FractionRec fraction;
        unsigned at = 0;
        int error = 0;
        parser->ReadFraction(x.c_str(), at, error, fraction);
        const double value = fraction.Value();
        ZTPStr inverse;
        // The exponent must be a finite number other than 0 and be read to its last character.
        // Anything else, such as [n], goes through the normalised reciprocal below.
        if (error == 0 && value != 0 && at == x.Length() && std::isfinite(value)) {
            inverse = L"(1\\";
            inverse.Append(x);
            inverse.AppendChar(L')');
        } else {
            ZTPStr reciprocal(L"1\\(");
            reciprocal.Append(exponent);
            reciprocal.AppendChar(L')');
            inverse = NormalisedText(*this, reciprocal, false);
        }
        // The root applies to the whole right side: a sum is bracketed first.
        d = NormalisedText(*this, d, true);
        d.AppendChar(L'^');
        d.Append(inverse);
        e = base;
        // An even exponent hides the sign of its base, so the negative root is recorded as an
        // equation of its own: [x]^2 = 9 gives 9^(1\2) here and its negation as the extra one.
        // Exponent 3 leaves remainder 1 and adds nothing.
        if (value > 0 && std::isfinite(value) && std::fmod(value, 2.0) == 0)
            AppendExtraEquation(e, NegatedText(*this, d));
        return !Halted();
    }
    Describe(LogarithmDescription);
    ZTPStr value = NormalisedText(*this, d, false);
    ZTPStr logBase = NormalisedText(*this, base, false);
    // 2^[x] = 8 becomes [x] = ln(8)\ln(2). The brackets of ln enclose both texts, so they are
    // normalised without their own.
    d = L"ln(";
    d.Append(value);
    d.Append(L")\\ln(");
    d.Append(logBase);
    d.AppendChar(L')');
    e = exponent;
    return !Halted();
}

// Solves powerPart*label^power + rest = 0. With powerPart 2, power 2 and rest -18, the quotient
// -18/-2 is 9 and the root 9^(1\2). rest receives the root as a single token and powerPart is left
// negated. Every path returns true, so a failure shows only in the error state. power must not be
// 0, being the denominator.
bool SolverObj::RemoveExponentByInverse(ZTPStr& rest, const ZTPStr& labelToken, ZTPStr& powerPart,
                                        int power) {
    Describe(InverseDescription);
    Trace(L" PER");
    NormaliseTerm(rest, true);
    MultiplyBy(powerPart, L'*', L"-");
    NormaliseTerm(powerPart, true);
    ZTPStr t = rest;
    t.AppendChar(L'/');
    t.Append(powerPart);
    NormaliseTerm(t, true);
    ZTPStr root(RenderTerm(t));
    root.Append(L"^(1\\");
    AppendInt(root, power);
    root.AppendChar(L')');
    unsigned index = 0;
    if (Halted()) return true;
    if (!FindOrAddSymbol(root.c_str(), index)) {
        SetError(SolverMemoryOverflow);
        return true;
    }
    rest = Token(TermUnit::Power, index);
    if (power % 2 == 0) {
        ZTPStr labelText(RenderTerm(labelToken));
        AppendExtraEquation(labelText, NegatedText(*this, root));
    }
    return true;
}

// Solves powerPart*x^2 + rest = coefficient*x, so coefficient stands for -B of the described
// formula. With 1, 6 and 5 the root is sqrt(25-24) = 1 and the solutions are (5+1)\2 = 3 and
// (5-1)\2 = 2.
void SolverObj::SolveQuadratic(ZTPStr& coefficient, ZTPStr& rest, const ZTPStr& labelToken,
                               ZTPStr& powerPart) {
    Describe(QuadraticDescription);
    Trace(L" QER");
    // All three are bracketed where needed, because they are pasted as text into products and a
    // square that must apply to the whole of each.
    NormaliseTerm(coefficient, true);
    NormaliseTerm(powerPart, true);
    NormaliseTerm(rest, true);
    const ZTPStr g(RenderTerm(coefficient));
    const ZTPStr s(RenderTerm(powerPart));
    const ZTPStr r(RenderTerm(rest));
    ZTPStr four(L"4*");
    four.Append(r);
    four.AppendChar(L'*');
    four.Append(s);
    four = NormalisedText(*this, four, true);
    ZTPStr two = s;
    two.Append(L"*2");
    two = NormalisedText(*this, two, true);
    ZTPStr root(L"sqrt(");
    root.Append(g);
    root.Append(L"^2-");
    root.Append(four);
    root.AppendChar(L')');
    const ZTPStr first = NormalisedText(*this, BracketedSum(g, L'+', root), true);
    ZTPStr second = BracketedSum(g, L'-', root);
    second.AppendChar(L'\\');
    second.Append(two);
    if (Halted()) return;
    unsigned firstIndex = 0, twoIndex = 0;
    // Both symbols must exist before a solution is recorded, so a full table adds no second
    // solution without the first.
    if (!FindOrAddSymbol(first.c_str(), firstIndex) || !FindOrAddSymbol(two.c_str(), twoIndex)) {
        SetError(SolverMemoryOverflow);
        return;
    }
    AppendExtraEquation(ZTPStr(RenderTerm(labelToken)), second);
    // The first solution is handed back in two parts, rest as numerator and coefficient as
    // denominator; the second has already been recorded whole.
    rest = Token(TermUnit::Power, firstIndex);
    coefficient = Token(TermUnit::Function, twoIndex);
}
