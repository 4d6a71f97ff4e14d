#pragma once
// A growable set of small non-negative integers kept as bits, bit b in byte b / 8. Besides the
// bytes it keeps a highest-bit mark, the upper bound of every walk over the set, so that the
// common-factor search can read a set as a binary counter (Increment) and stop when the
// counter's top bit passes a limit. A bit beyond the buffer is not a member.

#include <cstdint>
#include <vector>

class BitArrObj {
public:
    BitArrObj() : bytes_(1, 0) {}

    bool Has(unsigned bit) const {
        unsigned byte = bit / 8;
        return byte < bytes_.size() && (bytes_[byte] >> (bit % 8) & 1) != 0;
    }
    void Add(unsigned bit);
    void Remove(unsigned bit);
    // Back to a new set: one zero byte, mark 0.
    void Clear();

    // Adds one to the set read as a binary number, bit 0 lowest.
    void Increment();
    void Unite(const BitArrObj& other, bool takeMark);
    // The first bit from `from` up to this set's mark that both sets hold, or -1.
    int FirstCommon(const BitArrObj& other, unsigned from) const;
    // The members from `from` to `to` (to the mark when `to` is -1); also kept as the cached
    // count.
    int CountRange(unsigned from, int to);
    int CountCommon(const BitArrObj& other, unsigned from) const;
    // Same membership of every bit up to the larger of the two marks.
    bool Equals(const BitArrObj& other) const;
    void LowerHighest(unsigned value);

    unsigned Mark() const { return mark_; }
    unsigned ByteCount() const { return static_cast<unsigned>(bytes_.size()); }
    int CachedCount() const { return count_; }

private:
    void GrowTo(std::size_t byteCount) {
        if (bytes_.size() < byteCount) bytes_.resize(byteCount, 0);
    }

    std::vector<std::uint8_t> bytes_;
    unsigned mark_ = 0;
    int count_ = 0;
};
