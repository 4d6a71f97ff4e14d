// Bit sets of the common-factor search.

#include "solver/BitArrObj.h"

void BitArrObj::Add(unsigned bit) {
    GrowTo(bit / 8 + 1);
    std::uint8_t mask = static_cast<std::uint8_t>(1u << (bit % 8));
    // Adding a member again leaves the count as it is.
    if ((bytes_[bit / 8] & mask) == 0) {
        bytes_[bit / 8] |= mask;
        ++count_;
    }
    if (bit > mark_) mark_ = bit;
}

void BitArrObj::Remove(unsigned bit) {
    if (!Has(bit)) return;
    bytes_[bit / 8] &= static_cast<std::uint8_t>(~(1u << (bit % 8)));
    // Zero drops the cached count instead of adjusting it; CountRange fills it again.
    count_ = 0;
    if (bit == mark_ && mark_ != 0) LowerHighest(mark_);
}

void BitArrObj::Clear() {
    bytes_.assign(1, 0);
    mark_ = 0;
    count_ = 0;
}

void BitArrObj::Increment() {
    std::size_t byte = 0;
    for (;;) {
        if (byte == bytes_.size()) bytes_.push_back(0);
        // A byte that wraps from 0xFF to 0 passes its carry on, so the set {0..7} becomes {8}.
        if (++bytes_[byte] != 0) break;  // no carry into the next byte
        ++byte;
    }
    // Adding one raises the top bit by one place at most, as when {0,1} (3) becomes {2} (4), so
    // with the mark on the highest member one test is enough.
    if (Has(mark_ + 1)) ++mark_;
    count_ = 0;
}

void BitArrObj::Unite(const BitArrObj& other, bool takeMark) {
    if (other.bytes_.size() > bytes_.size()) GrowTo(other.bytes_.size() + 1);
    for (std::size_t i = 0; i < other.bytes_.size(); ++i) bytes_[i] |= other.bytes_[i];
    // With `takeMark` the mark may drop below members this set already had, and walks bounded by
    // it then leave them out.
    if (other.mark_ > mark_ || takeMark) mark_ = other.mark_;
    count_ = 0;
}

int BitArrObj::FirstCommon(const BitArrObj& other, unsigned from) const {
    for (unsigned bit = from; bit <= mark_; ++bit)
        if (Has(bit) && other.Has(bit)) return static_cast<int>(bit);
    return -1;
}

int BitArrObj::CountRange(unsigned from, int to) {
    // A negative `to`, like one past the mark, means up to the mark.
    unsigned last = to < 0 || static_cast<unsigned>(to) > mark_ ? mark_ : static_cast<unsigned>(to);
    count_ = 0;
    for (unsigned bit = from; bit <= last; ++bit)
        if (Has(bit)) ++count_;
    return count_;
}

int BitArrObj::CountCommon(const BitArrObj& other, unsigned from) const {
    int count = 0;
    for (unsigned bit = from; bit <= mark_; ++bit)
        if (Has(bit) && other.Has(bit)) ++count;
    return count;
}

bool BitArrObj::Equals(const BitArrObj& other) const {
    unsigned last = mark_ > other.mark_ ? mark_ : other.mark_;
    for (unsigned bit = 0; bit <= last; ++bit)
        if (Has(bit) != other.Has(bit)) return false;
    return true;
}

void BitArrObj::LowerHighest(unsigned value) {
    // The walk ends at 0 without testing bit 0, so mark 0 fits both the empty set and {0}.
    mark_ = value;
    while (mark_ > 0 && !Has(mark_)) --mark_;
}
