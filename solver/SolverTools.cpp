// Logs, symbol table, rendering and the summand and factor walks of term text.

#include "solver/SolverTools.h"

#include "expr/WideText.h"
#include "solver/TermPieces.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <ctime>
#include <string>

namespace {

// Keeps the symbol table and two optional logs for the solver, and converts between numbers,
// tokenised term text and readable text. A term is walked in two levels: NextSummand cuts it at
// signs outside brackets, then NextFactor cuts a summand at operators, both moving a position the
// caller holds. The normalising and joining functions put the pieces back in order. The walks
// share errorCode and stop through Halted(), so a loop that waits for the position to reach the
// end must test Halted() too. ResetSymbols has to run before the constant-one token means "1".
std::uint32_t CalendarSeconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }

// Steps over the unit at pos, or over a whole token.
inline void StepUnit(const ZTPStr& term, unsigned& pos) {
    // An index unit can have the same value as a bracket or an operator, so class and index are
    // passed in one step. A token cut off after its class unit takes pos one past the end, which
    // is why the slicing walks clamp it afterwards.
    pos += TermUnit::IsTokenClass(term[pos]) ? 2 : 1;
}

}  // namespace

ZTPStr SliceText(const ZTPStr& text, unsigned from, unsigned to) {
    // An end past the text is cut back to its length, and a start at or behind the end gives an
    // empty slice.
    if (to > text.Length()) to = text.Length();
    ZTPStr slice;
    if (from < to) slice.Append(text.c_str() + from, to - from);
    return slice;
}

// Only the empty entry exists after construction; until ResetSymbols adds "1", a token with
// OneIndex points past the table and reads as empty text.
SolverTools::SolverTools(ParserObj* parser) : parser(parser), clock_(CalendarSeconds) {
    symbols.AppendNew();  // entry 0: the empty text
}

SolverTools::~SolverTools() = default;

void SolverTools::Describe(const wchar_t* text) {
    if (!descriptionLog) return;
    descriptionLog->Append(text);
    descriptionLog->Append(L"\r\n");
}

void SolverTools::Trace(const wchar_t* code) {
    if (!traceLog) return;
    std::uint32_t now = clock_();
    traceLog->Append(code);
    traceLog->AppendChar(L' ');
    // The number logged is the seconds since the previous trace. A lastTraceTime of 0 means there
    // was none, so the first entry shows 0.
    AppendUnsigned(*traceLog, lastTraceTime == 0 ? 0 : now - lastTraceTime);
    lastTraceTime = now;
}

// --- symbol table ---

bool SolverTools::FindOrAddSymbol(const wchar_t* text, unsigned& index) {
    unsigned i = 0;
    for (const ZTPStr& entry : symbols) {
        // Entry 0 is skipped, so a search for the empty text never yields index 0 and adds an
        // entry of its own.
        if (i > 0 && entry == text) {
            index = i;
            return true;
        }
        ++i;
    }
    // Entry 0 counts towards the 256, so the last index handed out is 255, the highest that Symbol
    // can reach through eight bits.
    if (symbols.Count() >= MaxSymbols) return false;
    symbols.AppendNew();
    symbols.Current() = text;
    index = static_cast<unsigned>(symbols.Count() - 1);
    return true;
}

bool SolverTools::ResetSymbols() {
    symbols.DeleteAll();
    symbols.AppendNew();
    unsigned one = 0;
    // With just entry 0 in the table, "1" lands at index 1; the comparison guards the agreement
    // with OneIndex that the constant-one tokens rely on.
    return FindOrAddSymbol(L"1", one) && one == TermUnit::OneIndex;
}

const ZTPStr& SolverTools::Symbol(wchar_t indexUnit) {
    static const ZTPStr empty;
    int index = static_cast<int>(indexUnit & 0xFF);
    if (index >= symbols.Count()) return empty;
    return symbols[index];
}

// --- numbers ---

bool SolverTools::ReadWholeNumber(const wchar_t* text, double& value) const {
    unsigned pos = 0;
    int error = 0;
    value = parser->ReadNumber(text, pos, error);
    // The reader must have used at least one unit and stopped at the terminator, so empty text and
    // trailing units are refused. The value is written even when the result is false.
    return error == 0 && text[pos] == 0 && pos > 0 && std::isfinite(value);
}

namespace {

// Turns C number text into the reader's form: the point becomes the configured separator and 'e'
// becomes 'E'. The range is given by two pointers because std::to_chars writes no terminator.
void AppendChars(ZTPStr& target, const char* from, const char* to, const wchar_t* point) {
    for (const char* c = from; c != to; ++c) {
        if (*c == '.')
            target.Append(point);
        else
            target.AppendChar(static_cast<wchar_t>(*c == 'e' ? 'E' : *c));
    }
}

// The fraction p/q (q up to 10^9) whose quotient is exactly the value, from its continued
// fraction; false when there is none.
bool ExactFraction(double value, double& p, double& q) {
    // h1/k1 is the latest convergent and h0/k0 the one before it. For 2.75 the whole parts are 2,
    // 1 and 3, giving 2/1, 3/1 and then 11/4, which equals the value.
    double h0 = 0, h1 = 1, k0 = 1, k1 = 0, x = value;
    for (int i = 0; i < 64; ++i) {
        double a = std::floor(x);
        double h = a * h1 + h0, k = a * k1 + k0;
        if (k > 1e9 || h > 1e18) return false;
        if (h / k == value) {
            p = h;
            q = k;
            return true;
        }
        h0 = h1, h1 = h, k0 = k1, k1 = k;
        // No remainder is left to expand, and the next line would divide by zero.
        if (x == a) return false;
        x = 1.0 / (x - a);
    }
    return false;
}

}  // namespace

bool SolverTools::NumberText(ZTPStr& target, double value) const {
    target.Clear();
    if (!std::isfinite(value)) return false;
    auto exact = [&](const ZTPStr& text) {
        double back = 0.0;
        return ReadWholeNumber(text.c_str(), back) && back == value;
    };
    parser->FormatValue(target, value, 3, 0);
    if (exact(target)) return true;
    // The compact text lost digits. The reader takes at most nine digits on each side of the
    // point, so the first text that reads back as the same double wins: all integer digits,
    // the shortest decimal or exponent text, or a mixed fraction. When none does, the text
    // still holds every digit.
    const wchar_t* point = parser->DecimalSeparator.IsEmpty() ? L"." : parser->DecimalSeparator.c_str();
    // The largest double has 309 integer digits in fixed form, so the buffer must hold far more
    // than the usual 17 significant digits.
    char digits[400];
    const bool integral = value == std::trunc(value);
    std::to_chars_result plain = integral
        ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed)
        : std::to_chars(digits, digits + sizeof digits, value);
    ZTPStr lossless;
    AppendChars(lossless, digits, plain.ptr, point);
    if (exact(lossless)) {
        target = lossless;
        return true;
    }
    // Exponent form shifts digits across the point: 12345678900 has eleven before it, while
    // 1.23456789E+10 has one before and eight after, within the reader's limit.
    std::to_chars_result scientific =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific);
    target.Clear();
    AppendChars(target, digits, scientific.ptr, point);
    if (exact(target)) return true;
    double p = 0, q = 1;
    // The fraction is sought for the magnitude and the sign is written in front. For -2.75, p/q is
    // 11/4, whole is 2 and the numerator 11 - 2*4 = 3, so the text is "-2 3/4".
    if (!integral && ExactFraction(std::fabs(value), p, q)) {
        double whole = std::floor(p / q);
        double numerator = p - whole * q;
        char text[80];
        std::snprintf(text, sizeof text, "%s%.0f %.0f/%.0f", value < 0 ? "-" : "", whole, numerator, q);
        target.Clear();
        AppendChars(target, text, text + std::strlen(text), point);
        if (exact(target)) return true;
    }
    // Arithmetic on decimal texts leaves binary noise (5*1.066436 = 5.332179999999999) that
    // no text of the reader holds. The nearest text it reads is then the one written: a text
    // it cannot read would end the next rule with a syntax error.
    for (int precision = 16; precision > 0; --precision) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*G", precision, value);
        target.Clear();
        AppendChars(target, text, text + std::strlen(text), point);
        double back = 0.0;
        if (ReadWholeNumber(target.c_str(), back)) return true;
    }
    // Even when no text can be read back the result is true, with all digits in target; false is
    // kept for values that are not finite.
    target = lossless;
    return true;
}

// --- rendering ---

const wchar_t* SolverTools::RenderTerm(const ZTPStr& term) {
    ZTPStr code(L" RAB ");
    AppendInt(code, symbols.Count() - 1);
    Trace(code.c_str());
    renderBuffer_.Clear();
    // A halt ends the loop early, so the returned text may cover only the front of the term.
    for (unsigned pos = 0; pos < term.Length() && !Halted();) {
        wchar_t c = term[pos];
        if (TermUnit::IsTokenClass(c)) {
            const ZTPStr& text = Symbol(term[pos + 1]);
            pos += 2;
            FractionRec fraction;
            unsigned at = 0;
            int error = 0;
            ZTPStr part;
            // A mixed fraction is written as a bracketed quotient, so that a neighbouring operator
            // or power applies to all of it. FoldPower looks for that leading '(' when it decides
            // whether to scan a base again. Other symbols are copied as stored.
            if (c == TermUnit::Number && parser->ReadFraction(text.c_str(), at, error, fraction) &&
                error == 0 && fraction.Mixed && NumberText(part, fraction.Numerator)) {
                renderBuffer_.AppendChar(L'(');
                renderBuffer_.Append(part);
                renderBuffer_.AppendChar(L'\\');
                NumberText(part, fraction.Denominator);
                renderBuffer_.Append(part);
                renderBuffer_.AppendChar(L')');
            } else {
                renderBuffer_.Append(text);
            }
            continue;
        }
        // Division is shown as '\'; TokeniseTerm turns it back into '/', so rendered text can be
        // tokenised again.
        if (c == L'/') c = L'\\';
        if (c == L'(' || c == L')' || c == L'*' || c == L'+' || c == L'-' || c == L'\\')
            renderBuffer_.AppendChar(c);
        ++pos;
    }
    return renderBuffer_.c_str();
}

// --- summands and factors ---

bool SolverTools::NextSummand(const ZTPStr& term, ZTPStr& summand, unsigned& pos, wchar_t& sign) {
    summand.Clear();
    sign = 0;
    if (pos >= term.Length() || Halted()) return false;
    if (TermUnit::IsAdditive(term[pos])) sign = term[pos++];
    unsigned start = pos;
    int depth = 0;
    bool bracket = false;
    const unsigned length = term.Length();
    while (pos < length) {
        wchar_t c = term[pos];
        if (depth == 0 && TermUnit::IsAdditive(c)) break;
        if (c == L'(' || c == L')') {
            depth += c == L'(' ? 1 : -1;
            bracket = true;
        }
        // A sign right behind an operator belongs to the next factor, so both units are passed
        // together and the sign does not end the summand.
        if (TermUnit::IsMultiplicative(c) && TermUnit::IsAdditive(term[pos + 1]))
            pos += 2;
        else
            StepUnit(term, pos);
    }
    if (pos > length) pos = length;
    summand = SliceText(term, start, pos);
    if (depth != 0) SetError(SolverParenthesisError);
    return bracket;
}

// Each factor is returned with its operator, and a first one without any gets '*': "#a/-#b" gives
// "*#a", then "/-#b". The caller must first step over the summand's own sign, because a scan that
// starts on '+' or '-' ends at once and leaves pos where it was.
void SolverTools::NextFactor(const ZTPStr& summand, ZTPStr& factor, unsigned& pos) {
    factor.Clear();
    if (pos >= summand.Length() || Halted()) return;
    unsigned scan = pos;
    if (TermUnit::IsMultiplicative(summand[scan])) {
        ++scan;
        if (TermUnit::IsAdditive(summand[scan])) ++scan;
    } else {
        factor.AppendChar(L'*');
    }
    const unsigned length = summand.Length();
    int depth = 0;
    while (scan < length) {
        wchar_t c = summand[scan];
        if (depth == 0 && (TermUnit::IsMultiplicative(c) || TermUnit::IsAdditive(c))) break;
        if (c == L'(') ++depth;
        if (c == L')') --depth;
        StepUnit(summand, scan);
    }
    if (scan > length) scan = length;
    factor.Append(SliceText(summand, pos, scan));
    pos = scan;
    if (depth != 0) SetError(SolverParenthesisError);
}

// Makes the summand start with a numerator: "/#a*#b" becomes "#b/#a", and "/#a" becomes the
// constant one over "#a". A sign in front stays in front.
void SolverTools::NormaliseSummand(ZTPStr& summand) {
    unsigned head = TermUnit::IsAdditive(summand[0]) ? 1 : 0;
    if (head >= summand.Length()) return;
    if (summand[head] == L'/') {
        unsigned pos = head;
        ZTPStr factor;
        ZTPStr moved;
        while (pos < summand.Length() && !Halted()) {
            unsigned at = pos;
            NextFactor(summand, factor, pos);
            if (factor[0] == L'*' && at != head) {
                // Everything from the first multiplied factor to the end moves ahead of the
                // leading divisors, each factor keeping its operator. The '*' this puts at the
                // head is removed below.
                moved = SliceText(summand, at, summand.Length());
                summand.Truncate(at);
                break;
            }
        }
        if (moved.IsEmpty()) {
            const wchar_t one[] = {TermUnit::Number, TermUnit::OneIndex, 0};
            moved = one;
        }
        summand.Insert(head, moved.c_str());
    }
    if (summand[head] == L'*') summand.Remove(head, 1);
    // Dropping the '*' can bring the first factor's sign up against the summand's. The two merge
    // into one unit: "-*-#a" becomes "--#a" and then "+#a".
    if (head == 1 && TermUnit::IsAdditive(summand[1])) {
        bool negative = (summand[0] == L'-') != (summand[1] == L'-');
        summand.Remove(0, 1);
        summand.SetAt(0, negative ? L'-' : L'+');
    }
}

void SolverTools::NormaliseTerm(ZTPStr& term, bool bracket) {
    // Until the rewriting rules are there: a group around the whole term is dropped, and an
    // empty term is the number 0.
    if (term[0] == L'+') term.Remove(0, 1);
    // Repeats so that nested pairs go as well: "((#a))" loses both.
    while (term.Length() >= 2 && term[0] == L'(' && term[term.Length() - 1] == L')') {
        int depth = 0;
        unsigned pos = 0;
        bool whole = true;
        while (pos < term.Length()) {
            wchar_t c = term[pos];
            if (c == L'(') ++depth;
            // Depth returning to 0 before the last unit shows that the outer brackets are two
            // separate groups, as in "(#a)+(#b)", and must stay.
            if (c == L')' && --depth == 0 && pos + 1 < term.Length()) whole = false;
            StepUnit(term, pos);
        }
        if (!whole) break;
        term.Remove(term.Length() - 1, 1);
        term.Remove(0, 1);
    }
    if (term.IsEmpty()) {
        unsigned zero = 0;
        if (FindOrAddSymbol(L"0", zero)) {
            term.AppendChar(TermUnit::Number);
            term.AppendChar(static_cast<wchar_t>(zero));
        }
    }
    if (bracket) BracketTerm(term);
}

void SolverTools::BracketTerm(ZTPStr& term) {
    // A single token is two units long and stays bare. Brackets already present are not looked
    // for, so "(#a+#b)" would get a second pair; FoldPower normalises its terms first.
    if (term.Length() > 2 || term[0] == L'-') {
        term.Insert(0, L"(");
        term.AppendChar(L')');
    }
}

// For example "*#a*#b-/#c" is appended as "#a*#b", a '-', the constant-one token and "/#c". No '+'
// is supplied for an unsigned first summand, so a target that already holds text needs the list to
// begin with a sign.
void JoinFactorLists(ZTPStr& target, const ZTPStr& list) {
    // Factors may be bracket groups and carry signs of their own, so a summand ends only at a
    // '+' or '-' at depth 0 that does not follow an operator.
    const unsigned length = list.Length();
    unsigned pos = 0;
    while (pos < length) {
        wchar_t sign = 0;
        if (TermUnit::IsAdditive(list[pos])) sign = list[pos++];
        unsigned end = pos;
        int depth = 0;
        bool afterOperator = false;
        while (end < length) {
            wchar_t c = list[end];
            if (depth == 0 && end > pos && !afterOperator && TermUnit::IsAdditive(c)) break;
            if (c == L'(') ++depth;
            if (c == L')') --depth;
            afterOperator = TermUnit::IsMultiplicative(c);
            StepUnit(list, end);
        }
        if (end > length) end = length;
        // The restart position is saved before a trailing operator is cut off, so the next round
        // begins behind that operator instead of meeting it again.
        const unsigned next = end;
        if (afterOperator) --end;  // a truncated list: an operator without its factor is dropped
        if (end <= pos) {
            if (sign != 0) target.AppendChar(sign);
            pos = next;
            continue;
        }
        if (list[pos] == L'*') {
            ++pos;
            if (pos < end && TermUnit::IsAdditive(list[pos])) {  // the first factor's own sign
                sign = sign == 0 ? list[pos] : TermPieces::MergeSigns(sign, list[pos]);
                ++pos;
            }
        }
        if (sign != 0) target.AppendChar(sign);
        if (pos < end && list[pos] == L'/') {
            // The token is written without a table lookup, so it relies on ResetSymbols having
            // placed "1" at OneIndex.
            target.AppendChar(TermUnit::Number);
            target.AppendChar(TermUnit::OneIndex);
        }
        target.Append(SliceText(list, pos, end));
        pos = next;
    }
}
