// Factoring out the factor that most summands share, and folding matching sums in with it.

#include "solver/SolverObj.h"
#include "solver/TermPieces.h"

#include "expr/ZahlArrObj.h"

#include <cwchar>
#include <string>
#include <set>
#include <unordered_map>

using namespace TermPieces;

namespace {

// Factoring out and normalising call each other for the sums they build; a bound keeps any
// term from exhausting the stack.
constexpr int MaxRuleNesting = 48;

// The count is one less than the number of summands holding the factor, so a factor found in a
// single summand scores 0 and cannot win. The positions are ascending indexes into the list of
// summands.
struct Best {
    ZTPStr text;
    int count = 0;
    std::vector<std::size_t> positions;
};

// Skips the first unit, the sign, and compares the rest as text, so *a*b and *b*a differ unless
// both were sorted alike. Neither string may be empty.
bool SameBody(const ZTPStr& a, const ZTPStr& b) { return std::wcscmp(a.c_str() + 1, b.c_str() + 1) == 0; }

}  // namespace

// Works on signed summands in list, whose slot 0 is an unused placeholder. A round takes the
// factor q that most summands hold, gathers their remainders in e, folds further matches into q
// and puts e times q back as one summand. For a*b+a*c+d this gives d+(b+c)*a. A completed round
// removes at least two summands and adds one, so the list shrinks and the loop ends.
void SolverObj::FactorOut(ZTPStr& term) {
    if (Halted()) return;
    // The count is taken back on the last line, which is why the loop below is left by break. A
    // return after this point would leave the nesting count too high for later calls.
    if (++ruleNesting_ > MaxRuleNesting) SetError(SolverMemoryOverflow);
    std::vector<ZTPStr> list(1);
    Trace(L" AUS");
    SortFactors(term, list, true);
    bool factored = true;
    while (factored && !Halted()) {
        factored = false;
        std::set<ZTPStr, lessZTPStr> considered;
        Best bestFactor;
        Best bestNumber;
        // The elements that hold each factor, found in one walk: a factor is first met in the
        // first element that holds it, so every later holder counts.
        std::unordered_map<std::wstring, std::vector<std::size_t> > holders;
        for (std::size_t i = 1; i < list.size() && !Halted(); ++i) {
            ZTPStr body = Body(list[i]);
            for (unsigned q = 0; q < body.Length() && !Halted();) {
                ZTPStr f;
                NextFactor(body, f, q);
                std::vector<std::size_t>& at = holders[std::wstring(f.c_str())];
                // Summands are walked in order, so a look at the last entry is enough to count a
                // factor once where it stands twice in a summand, as in a*a.
                if (at.empty() || at.back() != i) at.push_back(i);
            }
        }
        for (std::size_t i = 1; i < list.size() && !Halted(); ++i) {
            ZTPStr body = Body(list[i]);
            for (unsigned q = 0; q < body.Length() && !Halted();) {
                ZTPStr f;
                NextFactor(body, f, q);
                if (considered.count(f)) continue;
                wchar_t index = OneTokenIndex(f);
                if (index && keepTogetherLabels.count(Symbol(index))) continue;
                // Every summand holds the factor 1: taking it out changes nothing and would
                // repeat for ever.
                if (f[0] == L'*' && IsOneToken(Body(f))) continue;
                Best candidate;
                candidate.text = f;
                candidate.positions = holders[std::wstring(f.c_str())];
                candidate.count = static_cast<int>(candidate.positions.size()) - 1;
                considered.insert(f);
                bool number = f[1] == TermUnit::Number;
                // Numbers compete among themselves and win only when no other factor is shared. In
                // 2*a+2*b+3*a both 2 and a are held twice, and a is taken out first. On a tie the
                // factor met first stays.
                Best& best = number ? bestNumber : bestFactor;
                if (candidate.count > best.count) best = candidate;
            }
        }
        if (bestFactor.count == 0 && bestNumber.count > 0) bestFactor = bestNumber;
        if (bestFactor.count == 0 || Halted()) break;

        ZTPStr q = bestFactor.text;
        ZTPStr e;
        for (std::size_t p : bestFactor.positions) {
            ZTPStr body = Body(list[p]);
            // Takes out one occurrence: a*a+a*b with q = a leaves a+b. The positions were gathered
            // from these same texts, so a missing factor is an internal error.
            if (!RemoveFactor(body, q)) SetError(SolverSyntaxError);
            e.AppendChar(list[p][0]);
            e.Append(body);
        }
        // Erasing from the back keeps the smaller positions valid.
        for (auto p = bestFactor.positions.rbegin(); p != bestFactor.positions.rend(); ++p)
            list.erase(list.begin() + static_cast<long>(*p));
        if (e.IsEmpty() || Halted()) break;

        RemoveLeadingPlus(e);
        CollectTerms(e);
        SumConstants(e);
        // A single token with its sign takes at most 3 units, so anything longer is a sum or a
        // product that may match other summands.
        if (e.Length() > 3) {
            // Loose summands that repeat e add 1 or -1 to the factor. In a*b+a*c+b+c, e is b+c and
            // both loose summands leave the list, so q grows from a to (a+1).
            short m = MatchSummands(e, list, false);
            if (m != 0) {
                NormaliseSummand(q);
                CollectTerms(q);
                q.AppendChar(m == -1 ? L'-' : L'+');
                q.Append(OneToken());
                FactorOut(q);
                AsFactor(q);
            }
            FactorOut(e);
            bool took = false;
            do {
                took = false;
                wchar_t sign = 0;
                ZTPStr rest, other;
                // The cofactor's own sign belongs to what is folded in with it.
                bool negative = IsSingleSummand(e.c_str(), sign) && sign == L'-';
                // Handles a cofactor that is itself a product with a bracket. With q = a, e =
                // c*(x+y) and loose summands x and y, e shrinks to the bracket and q becomes
                // c*a+1.
                if (!e.IsEmpty() && MatchBracketFactor(e, list, rest, other) != 0) {
                    ZTPStr t(negative ? L"-" : L"");
                    if (rest.IsEmpty()) NormaliseSummand(q);
                    t.Append(rest);
                    t.Append(q);
                    t.Append(other);
                    q = t;
                    CollectTerms(q);
                    FactorOut(q);
                    AsFactor(q);
                }
                ZTPStr g;
                // Looks for a summand that already holds e as a bracket: with e = b+c and d*(b+c)
                // in the list, g is +d and q goes from a to (a+d). The search repeats after a hit,
                // as more such summands may follow.
                if (!e.IsEmpty() && !Halted() && TakeSummandWithBracket(e, list, g) != 0) {
                    NormaliseSummand(q);
                    CollectTerms(q);
                    q.Append(g);
                    FactorOut(q);
                    AsFactor(q);
                    took = true;
                }
            } while (took && !Halted());
        }
        // An empty e means the remainders cancelled. Zero times q is 0, so the summands taken out
        // stay out.
        if (e.IsEmpty() || Halted()) break;
        CollectTerms(e);
        ZTPStr summand;
        wchar_t sign = 0;
        // List elements are a sign followed by factors with their operators, so -b is stored as
        // -*b, while a sum goes into a bracket behind +*.
        if (IsSingleSummand(e.c_str(), sign)) {
            summand.AppendChar(sign ? sign : L'+');
            summand.AppendChar(L'*');
            summand.Append(e.c_str() + (sign ? 1 : 0));
        } else {
            RemoveLeadingPlus(e);
            summand = L"+*(";
            summand.Append(e);
            summand.AppendChar(L')');
        }
        summand.Append(q);
        list.push_back(summand);
        factored = true;
    }
    std::wstring rebuilt;
    for (std::size_t i = 1; i < list.size(); ++i) {
        ZTPStr element = list[i];
        NormaliseSummand(element);
        rebuilt += element.c_str();
    }
    term = rebuilt.c_str();
    --ruleNesting_;
}

// Tests whether each summand of term has a partner in list, with all signs equal (result 1) or all
// opposite (result -1). On a match the partners are erased from list; on 0 the list is unchanged.
// For b-c against -b, +c and +d the result is -1 and d remains.
short SolverObj::MatchSummands(const ZTPStr& term, std::vector<ZTPStr>& list, bool exact) {
    if (Halted()) return 0;
    Trace(L" PDV");
    std::vector<ZTPStr> sorted(1);
    SortFactors(term, sorted, true);
    ShortArrObj relative;
    ShortArrObj used;
    for (std::size_t e = 1; e < list.size(); ++e) {
        for (std::size_t t = 1; t < sorted.size(); ++t) {
            // A summand of term pairs with one list element at most, so b+b needs two elements b.
            if (relative[t - 1] == 0 && SameBody(sorted[t], list[e])) {
                relative.Set(t - 1, sorted[t][0] == list[e][0] ? 1 : -1);
                used.Set(e - 1, 1);
                break;
            }
        }
    }
    const std::size_t count = sorted.size() - 1;
    short candidate = count > 0 ? relative[0] : 0;
    bool match = candidate != 0 && relative.CountNonZero() == count;
    for (std::size_t t = 0; match && t < count; ++t) match = relative[t] == candidate;
    // In exact mode a list element left over spoils the match, because a bracket may be replaced
    // only as a whole.
    if (match && exact) match = used.CountNonZero() == list.size() - 1;
    if (!match) return 0;
    for (std::size_t e = list.size() - 1; e >= 1; --e)
        if (used[e - 1]) list.erase(list.begin() + static_cast<long>(e));
    return candidate;
}

// Splits a single-summand cofactor into the first bracket that matches something in list and the
// remaining factors. On success cofactor becomes that bracket without its sign, which the caller
// must carry over to rest. On 0, rest and other hold nothing usable.
short SolverObj::MatchBracketFactor(ZTPStr& cofactor, std::vector<ZTPStr>& list, ZTPStr& rest,
                                    ZTPStr& other) {
    wchar_t sign = 0;
    if (!IsSingleSummand(cofactor.c_str(), sign)) return 0;
    rest.Clear();
    ZTPStr summand(cofactor.c_str() + (sign ? 1 : 0));
    ZTPStr bracket;
    short m = 0;
    for (unsigned q = 0; q < summand.Length() && !Halted();) {
        ZTPStr f;
        NextFactor(summand, f, q);
        if (m != 0 || !IsBracketFactor(f)) {
            rest.Append(f);
            continue;
        }
        ZTPStr content = GroupContent(f);
        m = MatchSummands(content, list, false);
        if (m != 0) {
            other = m == -1 ? L"-" : L"+";
            other.Append(OneToken());
        } else {
            m = TakeSummandWithBracket(content, list, other);
        }
        if (m != 0)
            bracket = f;
        else
            rest.Append(f);
    }
    if (m == 0) return 0;
    if (!rest.IsEmpty()) NormaliseSummand(rest);
    NormaliseSummand(bracket);
    cofactor = bracket;
    return m;
}

// Finds the first list element with a bracket equal to term up to sign, erases it and returns its
// other factors in cofactor. The bracket is compared through the scratch list inner, so a failed
// try leaves list as it was.
short SolverObj::TakeSummandWithBracket(const ZTPStr& term, std::vector<ZTPStr>& list,
                                        ZTPStr& cofactor) {
    for (std::size_t e = 1; e < list.size() && !Halted(); ++e) {
        cofactor.Clear();
        cofactor.AppendChar(list[e][0]);
        ZTPStr body = Body(list[e]);
        short m = 0;
        for (unsigned q = 0; q < body.Length() && !Halted();) {
            ZTPStr f;
            NextFactor(body, f, q);
            if (m != 0 || !IsBracketFactor(f)) {
                cofactor.Append(f);
                continue;
            }
            std::vector<ZTPStr> inner(1);
            SortFactors(GroupContent(f), inner, true);
            m = MatchSummands(term, inner, true);
            if (m == 0) cofactor.Append(f);
        }
        if (m == 0) continue;
        NormaliseSummand(cofactor);
        // An opposite bracket turns the sign: against b-c, the element d*(c-b) yields -d.
        if (m == -1) cofactor.SetAt(0, cofactor[0] == L'-' ? L'+' : L'-');
        // Just the sign is left when the element was the bare bracket, and its cofactor is then 1.
        if (cofactor.Length() == 1) cofactor.Append(OneToken());
        list.erase(list.begin() + static_cast<long>(e));
        return m;
    }
    return 0;
}

// MultiplyOut starts with p as 1, and the term is divided by p at the end, after factoring out. An
// empty result is written as the number 0, so callers get a term they can show or put in brackets.
void SolverObj::NormaliseTerm(ZTPStr& term, bool bracket) {
    if (Halted()) return;
    if (++ruleNesting_ > MaxRuleNesting) SetError(SolverMemoryOverflow);
    ZTPStr p = OneToken();
    MultiplyOut(p, term);
    FactorOut(term);
    RemoveLeadingPlus(p);
    RemoveLeadingPlus(term);
    MultiplyBy(term, L'/', p.c_str());
    RemoveLeadingPlus(term);
    unsigned zero = 0;
    if (term.IsEmpty() && FindOrAddSymbol(L"0", zero)) term = Token(TermUnit::Number, zero);
    if (bracket) BracketTerm(term);
    --ruleNesting_;
}
