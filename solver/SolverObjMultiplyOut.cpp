// Multiplying out, summing constants, moving factor signs, the constant-term test and the
// factors common to both sides.

#include "solver/SolverObj.h"
#include "solver/TermPieces.h"

#include "expr/WideText.h"

#include <cmath>
#include <string>

using namespace TermPieces;

namespace {

// Beyond this many units a side that multiplying out makes is not stored (error 200): a
// product of many sums grows without bound.
constexpr unsigned MaxTermLength = 1u << 17;

}  // namespace

// The walk over one side keeps the summands still to be examined on a stack (the next one on
// top) and appends finished ones to the result, so that expanding a summand costs its own
// length, not the side's.
namespace {

// Leaves the first summand of text on top of the stack. The cut runs from at to pos, so each piece
// keeps the sign written in front of it: a-b+c is pushed as +c, -b, a, and a is popped first.
// Entries already waiting stay below the new ones.
void PushSummands(SolverTools& tools, const ZTPStr& text, std::vector<ZTPStr>& pending) {
    std::vector<ZTPStr> summands;
    unsigned pos = 0;
    while (pos < text.Length() && !tools.Halted()) {
        unsigned at = pos;
        ZTPStr summand;
        wchar_t sign = 0;
        tools.NextSummand(text, summand, pos, sign);
        summands.push_back(SliceText(text, at, pos));
    }
    pending.insert(pending.end(), summands.rbegin(), summands.rend());
}

// Long texts are built in a std::wstring: a ZTPStr grows by 100 units at a time.
ZTPStr JoinSides(const std::wstring& done, const std::vector<ZTPStr>& pending) {
    // Finished text comes first, then the waiting summands from the top of the stack down, which
    // is their order in the side. The pieces carry their own signs, so no separator is needed.
    std::wstring whole = done;
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) whole += it->c_str();
    return ZTPStr(whole.c_str());
}

}  // namespace

// Rewrites both sides in place. A popped summand with a bracket group is replaced by its products,
// or, if the group is a divisor, that divisor is cleared from both sides. Afterwards like terms
// and constants are gathered and factors common to both sides cancelled.
void SolverObj::MultiplyOut(ZTPStr& left, ZTPStr& right) {
    if (Halted()) return;  // nothing runs once an error is set or a stop is asked for
    Trace(L" AML");
    // Holds the factors behind the group opened last, or the factor cleared last. Only a leading
    // '/' in it triggers the clearing done when the stack runs empty.
    ZTPStr remembered;
    bool divided = true;
    // Clearing a divisor rewrites the other side too, which may gain a new bracket group there, so
    // both sides are walked again after a pass that divided.
    while (divided && !Halted()) {
        divided = false;
        for (int side = 0; side < 2 && !Halted(); ++side) {
            const bool isLeft = side == 0;
            std::wstring done;
            std::vector<ZTPStr> pending;
            PushSummands(*this, isLeft ? left : right, pending);
            while (!Halted()) {
                // One limit serves two measures: the units of finished text and the number of
                // waiting summands, not their length.
                if (done.size() > MaxTermLength || pending.size() > MaxTermLength) {
                    SetError(SolverMemoryOverflow);
                    break;
                }
                if (pending.empty()) {
                    // An expanded '(...)/c' is followed by clearing c from both sides, once.
                    if (remembered[0] == L'/') {
                        // Takes what stands behind the '/': a suffix /c*d gives c*d, of which
                        // DivideInMultiplyOut clears only the first factor, c.
                        ZTPStr divisor = SliceText(remembered, 1, remembered.Length());
                        remembered.Clear();
                        ZTPStr whole(done.c_str());
                        // The walked side exists only as done at this point, so it is passed as a
                        // copy and read back, while the other side is changed directly.
                        DivideInMultiplyOut(whole, isLeft, left, right, divisor, remembered);
                        done = whole.c_str();
                        divided = true;
                    }
                    break;
                }
                ZTPStr current = pending.back();
                pending.pop_back();
                unsigned pos = 0;
                ZTPStr summand;
                wchar_t s = 0;
                if (!NextSummand(current, summand, pos, s)) {
                    done += current.c_str();
                    continue;
                }
                // From here on s is a real sign, so each product written below starts with one and
                // can stand behind another summand.
                if (!s) s = L'+';
                ZTPStr prefix, group, suffix;
                unsigned groupEnd = 0;
                SplitAtBracketGroup(summand, prefix, group, groupEnd);
                ReadFactorsAfterGroup(summand, suffix, groupEnd);
                if (Halted() || group.IsEmpty()) {
                    done += current.c_str();
                    break;
                }
                remembered = suffix;
                const unsigned p = prefix.Length();
                ZTPStr replacement;
                if (p >= 2 && TermUnit::IsAdditive(prefix[p - 1]) &&
                    TermUnit::IsMultiplicative(prefix[p - 2])) {
                    // '*-(' or '/-(': the factor's sign joins the summand's sign first.
                    replacement.AppendChar(MergeSigns(s, prefix[p - 1]));
                    replacement.Append(SliceText(prefix, 0, p - 1));
                    replacement.Append(group);
                    replacement.Append(suffix);
                } else {
                    ZTPStr inner = SliceText(group, 1, group.Length() - 1);
                    bool prefixEmpty = prefix.IsEmpty();
                    bool suffixEmpty = suffix.IsEmpty();
                    bool suffixDividesByGroup = suffix[0] == L'/' && suffix[1] == L'(';
                    // Distributes when a factor stands beside the group and the group is no
                    // divisor. A suffix such as /c may go to each product, but /(c+d) may not, as
                    // that divisor has to be cleared from both sides first.
                    if (!(prefixEmpty && suffixEmpty) && (prefixEmpty || prefix[p - 1] == L'*') &&
                        !suffixDividesByGroup) {
                        wchar_t prefixSign = TermUnit::IsAdditive(prefix[0]) ? prefix[0] : 0;
                        ZTPStr prefixBody = prefixSign ? Body(prefix) : prefix;
                        unsigned q = 0;
                        ZTPStr g;
                        wchar_t t = 0;
                        while (q < inner.Length() && !Halted()) {
                            NextSummand(inner, g, q, t);
                            // Three signs meet here: the summand's, the inner summand's and the
                            // prefix's. With -a*(b-c)*d the first product gets '-' and the second
                            // '+', giving -a*b*d+a*c*d.
                            replacement.AppendChar(MergeSigns(MergeSigns(s, t), prefixSign));
                            replacement.Append(prefixBody);
                            replacement.Append(g);
                            replacement.Append(suffix);
                        }
                    } else if ((!prefixEmpty && prefix[p - 1] == L'/') || suffixDividesByGroup) {
                        // In a/(b+c) the group itself is the divisor; in (a+b)/(c+d) it is what
                        // follows the '/' of the suffix. If both hold, the group comes first.
                        ZTPStr divisor = !prefixEmpty && prefix[p - 1] == L'/' ? group : Body(suffix);
                        // The popped summand has to go back before the side is joined, or it would
                        // be missing from the text that is divided.
                        pending.push_back(current);
                        ZTPStr whole = JoinSides(done, pending);
                        DivideInMultiplyOut(whole, isLeft, left, right, divisor, remembered);
                        divided = true;
                        // The division has rewritten the whole side, so the finished part and the
                        // waiting summands are both out of date. The walk of this side starts over
                        // from the new text.
                        done.clear();
                        pending.clear();
                        PushSummands(*this, whole, pending);
                        continue;
                    } else if (prefixEmpty && suffixEmpty) {
                        // A bare group only loses its brackets: -(a-b) becomes -a+b.
                        unsigned q = 0;
                        ZTPStr g;
                        wchar_t t = 0;
                        while (q < inner.Length() && !Halted()) {
                            NextSummand(inner, g, q, t);
                            replacement.AppendChar(MergeSigns(s, t));
                            replacement.Append(g);
                        }
                    } else {
                        done += current.c_str();  // fits no case: left as it is
                        continue;
                    }
                }
                // The products are pushed rather than added to done because they may hold a
                // further group: (a+b)*(c+d) first gives a*(c+d) and b*(c+d).
                PushSummands(*this, replacement, pending);
            }
            (isLeft ? left : right) = JoinSides(done, pending);
        }
    }

    CollectTerms(left);
    CollectTerms(right);
    for (ZTPStr* side : {&left, &right}) {
        SumConstants(*side);
        // SumConstants writes nothing for a sum of 0, so a side can end up empty. It gets the
        // number 0, since the steps below work on two sides with text.
        if (side->IsEmpty() && !AppendNumberToken(*side, 0.0)) SetError(SolverMemoryOverflow);
    }
    MergeEqualSummands(left);
    MergeEqualSummands(right);
    CancelCommonFactors(left, right);
}

// Clears the first factor of a divisor text from both sides; the side being walked is its copy.
void SolverObj::DivideInMultiplyOut(ZTPStr& copy, bool isLeft, ZTPStr& left, ZTPStr& right,
                                    const ZTPStr& divisorText, ZTPStr& remembered) {
    ZTPStr factor;
    unsigned q = 0;
    NextFactor(divisorText, factor, q);
    // Replaces the suffix noted by MultiplyOut, whose leading '/' would otherwise ask for the same
    // divisor to be cleared again.
    remembered = factor;
    ZTPStr body = Body(factor);
    // EliminateDivisor takes the left side first, so the copy has to stand in the place of the
    // side it was made from.
    if (isLeft)
        EliminateDivisor(copy, right, body.c_str());
    else
        EliminateDivisor(left, copy, body.c_str());
}

// Cuts out the first complete bracket group at or behind pos: a*(b+(c))/d gives the prefix a*, the
// group (b+(c)) with its brackets, and pos on the '/'. Without a complete group, prefix and group
// are empty and pos is at the end.
void SolverObj::SplitAtBracketGroup(const ZTPStr& summand, ZTPStr& prefix, ZTPStr& group,
                                    unsigned& pos) {
    prefix.Clear();
    group.Clear();
    ZTPStr collected;
    int depth = 0;
    bool inGroup = false;
    const unsigned length = summand.Length();
    while (pos < length) {
        wchar_t c = summand[pos];
        unsigned step = 1;
        // A token is a class unit followed by a symbol index. The index can have the same value as
        // a bracket or an operator, so the pair must be stepped over as one. An operator also
        // takes the sign behind it along.
        if (TermUnit::IsTokenClass(c) ||
            (TermUnit::IsMultiplicative(c) && TermUnit::IsAdditive(summand[pos + 1])))
            step = 2;
        if (!inGroup && c == L'(') {
            prefix = collected;
            collected.Clear();
            inGroup = true;
        }
        collected.Append(SliceText(summand, pos, pos + step));
        pos += step;
        if (!inGroup) continue;
        if (c == L'(') ++depth;
        if (c == L')' && --depth == 0) {
            group = collected;
            return;
        }
    }
    prefix.Clear();  // no complete group
}

// Collects the factors that belong to the same product as the group and leaves pos on the sign
// that ends it. In (a+b)*c/d-e it reads *c/d. Signs inside brackets or behind an operator do not
// end the product.
void SolverObj::ReadFactorsAfterGroup(const ZTPStr& summand, ZTPStr& factors, unsigned& pos) {
    factors.Clear();
    wchar_t c = summand[pos];
    // A sign or ')' directly behind the group means there are no factors, and no error is set.
    if (c == L')' || TermUnit::IsAdditive(c)) return;
    int depth = 0;
    bool afterOperator = true;
    const unsigned length = summand.Length();
    while (pos < length) {
        c = summand[pos];
        if (depth == 0 && !afterOperator && (TermUnit::IsAdditive(c) || c == L')')) {
            if (c == L')') SetError(SolverParenthesisError);
            return;
        }
        unsigned step = 1;
        if (TermUnit::IsTokenClass(c)) {
            step = 2;
        } else if (TermUnit::IsMultiplicative(c) && TermUnit::IsAdditive(summand[pos + 1])) {
            step = 2;
        }
        if (c == L'(') ++depth;
        if (c == L')') --depth;
        afterOperator = TermUnit::IsMultiplicative(c);
        factors.Append(SliceText(summand, pos, pos + step));
        pos += step;
    }
}

// --- constants ---

bool SolverObj::ReadConstantSummand(const ZTPStr& summand, FractionRec& fraction) {
    // Accepts one number or number/number, each with an optional sign. A token takes two units, so
    // the length behind the sign is 2 or 5. A product such as 3*4 is refused.
    unsigned at = TermUnit::IsAdditive(summand[0]) ? 1 : 0;
    bool negative = summand[0] == L'-';
    unsigned length = summand.Length();
    if (!(length == at + 2 || (length == at + 5 && summand[at + 2] == L'/' &&
                               summand[at + 3] == TermUnit::Number)) ||
        summand[at] != TermUnit::Number)
        return false;
    unsigned pos = 0;
    int error = 0;
    const ZTPStr& first = Symbol(summand[at + 1]);
    // The symbol's text has to be used up completely; a remainder behind the number means it is
    // not a plain constant.
    if (!parser->ReadFraction(first.c_str(), pos, error, fraction) || error || first[pos]) return false;
    if (length == at + 5) {
        FractionRec divisor;
        const ZTPStr& second = Symbol(summand[at + 4]);
        pos = 0;
        if (!parser->ReadFraction(second.c_str(), pos, error, divisor) || error || second[pos])
            return false;
        // A divisor of 0 is not refused here: the method returns true with a denominator of 0, and
        // SumConstants turns that into SolverDivisionByZero.
        fraction.Denominator *= divisor.Value();
    }
    if (negative) fraction.Numerator = -fraction.Numerator;
    return true;
}

// Takes the constant summands out of term and appends their sum as one constant at the end. The
// sum is kept as a fraction, so a+1/2-1/3 goes through 1/2 to (1*3-1*2)/(2*3) and ends as a+1/6.
// After an error, term lacks the constants taken out so far.
void SolverObj::SumConstants(ZTPStr& term) {
    if (Halted()) return;
    Trace(L" AUF");
    FractionRec sum;
    unsigned pos = 0;
    while (pos < term.Length() && !Halted()) {
        unsigned at = pos;
        ZTPStr summand;
        wchar_t sign = 0;
        NextSummand(term, summand, pos, sign);
        FractionRec c;
        if (!ReadConstantSummand(summand, c)) continue;
        if (c.Denominator == 0.0) {
            SetError(SolverDivisionByZero);
            return;
        }
        if (c.Denominator < 0) {
            c.Numerator = -c.Numerator;
            c.Denominator = -c.Denominator;
        }
        double added = c.Numerator * sum.Denominator;
        FractionRec next;
        next.Numerator = sum.Numerator * c.Denominator + (sign == L'-' ? -added : added);
        next.Denominator = sum.Denominator * c.Denominator;
        // Reducing after each step slows the growth of the multiplied denominators; the test below
        // catches the values that still leave the range of double.
        ReduceFraction(next);
        if (!std::isfinite(next.Numerator) || !std::isfinite(next.Denominator) ||
            next.Denominator == 0.0) {
            SetError(SolverConstantOverflow);
            return;
        }
        sum = next;
        term.Remove(at, pos - at);
        // Removing the summand moves the rest of the text up, so the next summand now starts at
        // the old position.
        pos = at;
    }
    if (Halted() || sum.Value() == 0.0) return;
    ZTPStr text;
    AppendConstant(sum.Numerator, sum.Denominator, text);
    // AppendConstant writes a sign only for a negative value, so a positive one needs its '+' here
    // to be separated from the summand before it.
    if (!TermUnit::IsAdditive(text[0])) term.AppendChar(L'+');
    term.Append(text);
}

// Symbols hold numbers without a sign; a minus becomes a unit of its own in front of the token.
// Both failures set an error and return before target is touched.
bool SolverObj::AppendNumberToken(ZTPStr& target, double value) {
    ZTPStr text;
    if (!NumberText(text, std::fabs(value))) {
        SetError(SolverConstantOverflow);
        return false;
    }
    unsigned index = 0;
    if (!FindOrAddSymbol(text.c_str(), index)) {
        SetError(SolverMemoryOverflow);
        return false;
    }
    if (value < 0) target.AppendChar(L'-');
    target.Append(Token(TermUnit::Number, index));
    return true;
}

void SolverObj::AppendConstant(double numerator, double denominator, ZTPStr& term) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // A fraction is written as a quotient only if its numerator is whole: 3/4 stays 3/4, while
    // 1.5/2 becomes the single number 0.75. Both forms can be read back by ReadConstantSummand.
    bool quotient = numerator == std::trunc(numerator) && denominator != 1.0;
    double first = quotient || denominator == 1.0 ? numerator : numerator / denominator;
    if (!AppendNumberToken(term, first) || !quotient) return;
    term.AppendChar(L'/');
    AppendNumberToken(term, denominator);
}

// --- signs, constant terms, common factors ---

void SolverObj::MoveFactorSigns(ZTPStr& term) {
    // Gathers the signs inside each product in front of it: a*-b becomes -a*b, and -a*-b becomes
    // +a*b.
    if (Halted()) return;
    Trace(L" ENV");
    std::wstring result;
    unsigned pos = 0;
    while (pos < term.Length() && !Halted()) {
        ZTPStr summand;
        wchar_t s = 0;
        NextSummand(term, summand, pos, s);
        ZTPStr factors;
        unsigned q = 0;
        bool first = true;
        while (q < summand.Length() && !Halted()) {
            ZTPStr factor;
            NextFactor(summand, factor, q);
            // A signed factor has at least four units: operator, sign and a token of two. Index 1
            // is the sign because index 0 holds the operator.
            if (factor.Length() > 3 && TermUnit::IsAdditive(factor[1])) {
                s = MergeSigns(s, factor[1]);
                factor.Remove(1, 1);
            }
            // A leading '/' stays: dropping it would turn the divisor into a multiplier.
            if (first && factor[0] == L'*') factor.Remove(0, 1);
            first = false;
            factors.Append(factor);
        }
        // A summand without any sign stays without one, so no '+' is added at the start of the
        // term.
        if (s) result += s;
        result += factors.c_str();
    }
    term = result.c_str();
}

// False for a single token, signed or not, since that has at most three units. Otherwise a label
// decides against the term unless it is to be kept. When the run is halted the loops stop early,
// so the result counts only if Halted() is false.
bool SolverObj::IsConstantTerm(const ZTPStr& term) {
    Trace(L" KON");
    if (term.Length() <= 3) return false;
    bool constant = true;
    unsigned pos = 0;
    while (constant && pos < term.Length() && !Halted()) {
        ZTPStr summand;
        wchar_t s = 0;
        NextSummand(term, summand, pos, s);
        unsigned q = 0;
        while (constant && q < summand.Length() && !Halted()) {
            ZTPStr factor;
            NextFactor(summand, factor, q);
            // A factor's own sign is skipped: the unit behind it decides.
            unsigned at = TermUnit::IsAdditive(factor[1]) ? 2 : 1;
            if (factor[at] == L'(') {
                constant = IsConstantTerm(GroupContent(factor));
            } else if (factor[at] == TermUnit::Label) {
                const ZTPStr& label = Symbol(factor[at + 1]);
                // A label passes only if it is in keptLabels, is not the searched label even when
                // listed there, and does not have '@' behind its first character.
                constant = label[1] != L'@' && keptLabels.count(label) != 0 &&
                           label != searchedLabel.c_str();
            }
        }
    }
    return constant;
}

// Index 0 of the result is an empty placeholder, so the factors start at 1 and a size of 1 means
// that nothing is common. For a*b+a*c and a*d the candidates are a and d, and only a is left.
std::vector<ZTPStr> SolverObj::FindCommonFactors(const ZTPStr& left, const ZTPStr& right) {
    std::vector<ZTPStr> candidates(1);
    unsigned pos = 0;
    ZTPStr summand;
    wchar_t sign = 0;
    NextSummand(right, summand, pos, sign);
    // A factor common to both sides has to occur in the first summand of the right side too, so
    // that summand supplies all the candidates.
    for (unsigned q = 0; q < summand.Length() && !Halted();) {
        ZTPStr factor;
        NextFactor(summand, factor, q);
        candidates.push_back(factor);
    }
    for (const ZTPStr* side : {&left, &right}) {
        // An empty side has no factors to share, so the candidates are dropped.
        if (side->IsEmpty()) candidates.resize(1);
        pos = 0;
        while (pos < side->Length() && candidates.size() > 1 && !Halted()) {
            NextSummand(*side, summand, pos, sign);
            std::vector<ZTPStr> survivors(1);
            for (unsigned q = 0; q < summand.Length() && candidates.size() > 1 && !Halted();) {
                ZTPStr factor;
                NextFactor(summand, factor, q);
                for (std::size_t c = 1; c < candidates.size();) {
                    // Texts are compared with their operator, so a multiplier a does not match a
                    // divisor /a.
                    if (candidates[c] == factor.c_str()) {
                        survivors.push_back(candidates[c]);
                        candidates.erase(candidates.begin() + static_cast<long>(c));
                        c = 1;
                    } else {
                        ++c;
                    }
                }
            }
            // Only candidates met in this summand go on to the next one, so the list can shrink
            // but never gain a factor.
            candidates = survivors;
        }
    }
    return candidates;
}
