#pragma once
// What the readers of one document load or one recorded command share: whether binary data is
// taken out of the tree as it is decoded, and how many default entries numbered elements may
// still add to reach their number. Every element may fill the entry it names; the entries
// appended before it (when its number lies beyond the end of its list) come out of a budget, so
// that a few small elements with huge numbers cannot exhaust memory.

#include "expr/KettObj.h"

#include <cstddef>

class XmlReadContext {
public:
    static constexpr std::size_t DefaultGrowthBudget = std::size_t{32} << 20;  // bytes

    explicit XmlReadContext(bool consumeBinary = true) : consumeBinary_(consumeBinary) {}

    // False: decode binary data without taking it from the tree (a recorded command that
    // plays more than once).
    bool ConsumeBinary() const { return consumeBinary_; }

    // Makes entry n current, appending default entries until it exists; false (nothing
    // changed) when n is negative or the entries before it exceed the budget.
    template <typename T>
    bool SelectNumbered(KettObj<T>& list, long long n) {
        if (n < 0) return false;
        if (n < list.Count()) return list.Select(static_cast<int>(n));
        const auto gap = static_cast<unsigned long long>(n - list.Count());
        const unsigned long long cost = gap * (sizeof(T) + EntryOverhead);
        if (gap > budget_ || cost > budget_) return false;
        budget_ -= static_cast<std::size_t>(cost);
        return list.SelectGrowing(static_cast<int>(n));
    }

private:
    static constexpr std::size_t EntryOverhead = 64;  // list node and small allocations

    bool consumeBinary_;
    std::size_t budget_ = DefaultGrowthBudget;
};
