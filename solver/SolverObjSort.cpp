// Sorting the factors of each summand, merging equal summands and repeated factors.

#include "solver/SolverObj.h"
#include "solver/TermPieces.h"

#include "expr/WideText.h"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>

using namespace TermPieces;

void SolverObj::SortFactors(const ZTPStr& term, std::vector<ZTPStr>& list, bool includeOne) {
    if (Halted()) return;
    Trace(L" SUF");
    // One pass over the summands: each one-token factor is placed by its symbol index (a
    // signed factor by the token behind its sign), equal indices in written order, bracket
    // factors after them in written order.
    if (list.empty()) list.resize(1);
    unsigned pos = 0;
    while (pos < term.Length() && !Halted()) {
        ZTPStr summand;
        wchar_t sign = 0;
        NextSummand(term, summand, pos, sign);
        std::vector<std::pair<unsigned, ZTPStr> > tokens;
        ZTPStr brackets;
        for (unsigned q = 0; q < summand.Length() && !Halted();) {
            ZTPStr factor;
            NextFactor(summand, factor, q);
            if (IsBracketFactor(factor)) {
                brackets.Append(factor);
                continue;
            }
            bool signedFactor = TermUnit::IsAdditive(factor[1]);
            unsigned index = factor[signedFactor ? 3 : 2] & 0xFF;
            if (index == TermUnit::OneIndex && !includeOne && !signedFactor) continue;
            tokens.emplace_back(index, factor);
        }
        std::stable_sort(tokens.begin(), tokens.end(),
                         [](const std::pair<unsigned, ZTPStr>& a, const std::pair<unsigned, ZTPStr>& b) {
                             return a.first < b.first;
                         });
        ZTPStr element;
        element.AppendChar(sign ? sign : L'+');
        for (const auto& token : tokens) element.Append(token.second);
        element.Append(brackets);
        list.push_back(element);
    }
}

void SolverObj::MergeEqualSummands(ZTPStr& term) {
    if (Halted()) return;
    Trace(L" SKZ");
    MoveFactorSigns(term);
    std::vector<ZTPStr> list(1);
    SortFactors(term, list, false);
    // Sorting is the hot path of multiplying out, so equal bodies are found by hashing rather
    // than by comparing every pair; the outcome is that of the pairwise passes.
    const std::size_t count = list.size();
    std::vector<bool> removed(count, false);
    // Cancelling: each element, in order, takes the first later element with the same body and
    // the other sign.
    std::unordered_map<std::wstring, std::deque<std::size_t> > bySignAndBody;
    for (std::size_t k = 1; k < count; ++k) bySignAndBody[std::wstring(list[k].c_str())].push_back(k);
    for (std::size_t j = 1; j < count && !Halted(); ++j) {
        if (removed[j]) continue;
        std::wstring other(list[j].c_str());
        other[0] = other[0] == L'-' ? L'+' : L'-';
        auto found = bySignAndBody.find(other);
        if (found == bySignAndBody.end()) continue;
        std::deque<std::size_t>& partners = found->second;
        while (!partners.empty() && (partners.front() < j || removed[partners.front()]))
            partners.pop_front();
        if (partners.empty()) continue;
        removed[partners.front()] = true;
        partners.pop_front();
        removed[j] = true;
    }
    // Counting: n equal elements become the first of them times n.
    std::vector<std::size_t> order;
    std::unordered_map<std::wstring, std::size_t> first;
    std::vector<int> counts(count, 0);
    for (std::size_t i = 1; i < count; ++i) {
        if (removed[i]) continue;
        auto inserted = first.emplace(std::wstring(list[i].c_str()), i);
        if (inserted.second) order.push_back(i);
        ++counts[inserted.first->second];
    }
    std::wstring rebuilt;
    for (std::size_t i : order) {
        if (Halted()) break;
        ZTPStr element = list[i];
        if (counts[i] >= 2) {
            ZTPStr text;
            AppendInt(text, counts[i]);
            unsigned index = 0;
            if (!FindOrAddSymbol(text.c_str(), index)) {
                SetError(SolverMemoryOverflow);
                break;
            }
            element.AppendChar(L'*');
            element.Append(Token(TermUnit::Number, index));
        }
        if (element.Length() > 1)
            NormaliseSummand(element);
        else
            element.Append(OneToken());
        rebuilt += element.c_str();
    }
    term = rebuilt.c_str();
}

void SolverObj::MergeRepeatedFactors(ZTPStr& term) {
    if (Halted()) return;
    Trace(L" MKP");
    ZTPStr result;
    unsigned pos = 0;
    while (pos < term.Length() && !Halted()) {
        ZTPStr summand;
        wchar_t sign = 0;
        NextSummand(term, summand, pos, sign);
        if (sign) result.AppendChar(sign);
        std::vector<ZTPStr> factors;
        for (unsigned q = 0; q < summand.Length() && !Halted();) {
            ZTPStr factor;
            NextFactor(summand, factor, q);
            factors.push_back(factor);
        }
        ZTPStr merged;
        for (std::size_t i = 0; i < factors.size() && !Halted(); ++i) {
            ZTPStr factor = factors[i];
            if (IsBracketFactor(factor)) {
                ZTPStr content = GroupContent(factor);
                MergeRepeatedFactors(content);
                unsigned open = 0;
                while (factor[open] != L'(') ++open;
                ZTPStr rewritten = SliceText(factor, 0, open);
                rewritten.AppendChar(L'(');
                rewritten.Append(content);
                rewritten.AppendChar(L')');
                factor = rewritten;
            }
            int n = 1;
            for (std::size_t k = i + 1; k < factors.size();) {
                if (factors[k] == factor.c_str()) {
                    factors.erase(factors.begin() + static_cast<long>(k));
                    ++n;
                } else {
                    ++k;
                }
            }
            if (n < 2) {
                merged.Append(factor);
                continue;
            }
            ZTPStr body = Body(factor);
            ZTPStr power(RenderTerm(body));
            // A base of more than one plain token is bracketed, so that the power's text reads
            // as that base raised to n.
            if (!(body.Length() == 2 && body[0] != TermUnit::Power) && body[0] != L'(') {
                power.Insert(0, L"(");
                power.AppendChar(L')');
            }
            power.AppendChar(L'^');
            AppendInt(power, n);
            unsigned index = 0;
            if (!FindOrAddSymbol(power.c_str(), index)) {
                SetError(SolverMemoryOverflow);
                break;
            }
            merged.AppendChar(factor[0]);
            merged.Append(Token(TermUnit::Power, index));
        }
        NormaliseSummand(merged);
        result.Append(merged);
    }
    term = result;
}
