#pragma once
// A growable array of integers that reads 0 wherever nothing was written: reading at or past
// the end gives 0, writing past the end grows the array with zeros first. The editor keeps
// layout marks in it and the solver its sign and used marks, so a missing entry must mean 0.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Step is the growth step in elements; arrays that are many and mostly short (one set per
// editor line) take a smaller one.
template <typename T, std::size_t Step = 512>
class ZahlArrObj {
public:
    static constexpr std::size_t GrowthStep = Step;

    T Get(std::size_t index) const { return index < values_.size() ? values_[index] : T(0); }
    T operator[](std::size_t index) const { return Get(index); }

    void Set(std::size_t index, T value) {
        if (index >= values_.size()) Grow(index + 1);
        values_[index] = value;
    }

    // Takes over the first count of values; the array then holds exactly those.
    void Assign(const T* values, std::size_t count) {
        // An array laid out again usually keeps its size: then only the values are copied.
        if (count == values_.size())
            std::copy_n(values, count, values_.begin());
        else
            values_.assign(values, values + count);
    }

    std::size_t Size() const { return values_.size(); }
    // The entries in memory; may be null while there are none.
    const T* Data() const { return values_.data(); }
    // Sets every entry to 0, keeping the size and the buffer.
    void Zero() { std::fill(values_.begin(), values_.end(), T(0)); }
    void Clear() {
        values_.clear();
        values_.shrink_to_fit();
    }

    // The index of the last element that is not 0; 0 when there is none.
    std::size_t LastNonZero() const {
        for (std::size_t i = values_.size(); i > 0; --i)
            if (values_[i - 1] != 0) return i - 1;
        return 0;
    }
    std::size_t CountNonZero() const {
        return static_cast<std::size_t>(
            std::count_if(values_.begin(), values_.end(), [](T v) { return v != 0; }));
    }

private:
    // Capacity grows in whole steps, so that an array filled one element at a time
    // reallocates once per step rather than once per element.
    void Grow(std::size_t size) {
        if (size > values_.capacity()) {
            std::size_t steps = (size + GrowthStep - 1) / GrowthStep;
            values_.reserve(std::max(steps * GrowthStep, values_.capacity() * 2));
        }
        values_.resize(size, T(0));
    }

    std::vector<T> values_;
};

using ShortArrObj = ZahlArrObj<std::int16_t>;
using LongArrObj = ZahlArrObj<std::int32_t>;
