#pragma once
// The program's one growable string: a length, a capacity and one owned, NUL-terminated buffer.
// The capacity callers see follows a fixed rule: 100 spare characters after an append, and a
// shrink when more than 200 are spare. The buffer itself is sized apart from it: a string made
// or assigned as a copy holds exactly its text, so a large tree of texts costs no more than
// the texts; when appends outgrow the buffer it grows by 100 characters or by half its size,
// whichever is more, so that a text built one character at a time costs linear time however
// long it gets. A text that became much shorter gives its room back on the next append.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

template <typename T>
class FastString {
public:
    FastString() { Init(); }
    FastString(const T* text) { InitWith(text, StringLength(text)); }
    FastString(const FastString& other) { InitWith(other.buffer_, other.length_); }
    // The source is left empty, as if newly made.
    FastString(FastString&& other) noexcept {
        Steal(other);
        other.Init();
    }
    FastString& operator=(const FastString& other) {
        if (this != &other) {
            Clear();
            Add(other.buffer_, other.length_, true);
        }
        return *this;
    }
    // Swaps the buffers, so the emptied source keeps ours for reuse.
    FastString& operator=(FastString&& other) noexcept {
        if (this != &other) {
            T* buffer = buffer_;
            unsigned capacity = capacity_;
            unsigned allocated = allocated_;
            Steal(other);
            other.buffer_ = buffer;
            other.capacity_ = capacity;
            other.allocated_ = allocated;
            other.Clear();
        }
        return *this;
    }
    FastString& operator=(const T* text) {
        if (text && buffer_ && text >= buffer_ && text <= buffer_ + allocated_) {
            FastString copy(text);  // the source lies in our own buffer
            return *this = copy;
        }
        Clear();
        Add(text, StringLength(text), true);
        return *this;
    }
    virtual ~FastString() { Free(); }

    // Gives the string a one-character buffer holding NUL.
    bool Init() {
        ++version_;
        buffer_ = static_cast<T*>(std::malloc(sizeof(T)));
        length_ = 0;
        capacity_ = 0;
        allocated_ = 0;
        if (!buffer_) return false;
        buffer_[0] = 0;
        return true;
    }

    // Replaces the text with the source up to its NUL, at most n characters, in a buffer of
    // just that size, as assigning a whole string does.
    int Assign(const T* source, unsigned n) { return Replace(source, n, true); }
    // The same for a source known to hold no NUL in its first n characters, which are then
    // copied without being searched for one.
    int AssignChars(const T* source, unsigned n) {
        assert(!source || !std::char_traits<T>::find(source, n, T(0)));
        return Replace(source, n, false);
    }

    // Appends the source up to its NUL, at most n characters. The growth rule uses
    // length + n, not the number of characters actually copied.
    int Append(const T* source, unsigned n) { return Add(source, n, false); }
    int Append(const T* source) { return Append(source, StringLength(source)); }
    int Append(const FastString& other) { return Append(other.buffer_, other.length_); }

    int AppendChar(T c) {
        T text[2] = {c, 0};
        return Append(text, 1);
    }

    // Inserts before the character at pos; pos beyond the length changes nothing.
    int Insert(unsigned pos, const T* text) {
        if (!buffer_ || pos > length_ || !text) return 0;
        FastString result;
        if (!result.Append(buffer_, pos) || !result.Append(text, StringLength(text)) ||
            !result.Append(buffer_ + pos, length_ - pos))
            return 0;
        Clear();
        return Append(result.buffer_, result.length_);
    }
    int InsertChar(unsigned pos, T c) {
        if (c == 0) return 0;
        T text[2] = {c, 0};
        return Insert(pos, text);
    }

    bool Remove(unsigned pos, unsigned n) {
        if (!buffer_) return false;
        ++version_;
        if (pos < length_) {
            if (static_cast<unsigned long long>(pos) + n < length_) {
                std::memmove(buffer_ + pos, buffer_ + pos + n, (length_ - pos - n + 1) * sizeof(T));
                length_ -= n;
            } else {
                length_ = pos;
                buffer_[pos] = 0;
            }
        }
        return true;
    }

    bool Truncate(unsigned n) {
        if (!buffer_) return false;
        ++version_;
        if (n <= length_) {
            length_ = n;
            buffer_[n] = 0;
        }
        return true;
    }

    bool Free() {
        ++version_;
        bool held = buffer_ != nullptr;
        std::free(buffer_);
        buffer_ = nullptr;
        length_ = 0;
        capacity_ = 0;
        allocated_ = 0;
        return held;
    }

    virtual unsigned Length() const { return length_; }

    // Writes c at index when index < length; NUL is refused.
    bool SetAt(unsigned index, T c) {
        if (c == 0) return false;
        ++version_;
        if (index < length_ && buffer_) buffer_[index] = c;
        return buffer_ != nullptr;
    }

    static unsigned StringLength(const T* text) { return text ? RawLength(text) : 0; }
    static unsigned StringLength(const FastString&, const T* text) { return StringLength(text); }

    // Empties the text, keeping the buffer.
    void Clear() {
        ++version_;
        if (buffer_) buffer_[0] = 0;
        length_ = 0;
    }

    unsigned Capacity() const { return capacity_; }
    const T* c_str() const {
        static const T empty = 0;
        return buffer_ ? buffer_ : &empty;
    }
    // Writing through the buffer counts as a change made now.
    T* Buffer() {
        ++version_;
        return buffer_;
    }
    // Changes with every change of the text, so that what was made from a text can tell it is
    // out of date without comparing the texts.
    std::uint64_t Version() const { return version_; }
    operator const T*() const { return c_str(); }
    T operator[](unsigned i) const { return i < length_ ? buffer_[i] : 0; }
    bool IsEmpty() const { return length_ == 0; }
    bool operator==(const T* text) const { return Compare(text) == 0; }
    bool operator!=(const T* text) const { return Compare(text) != 0; }
    FastString& operator+=(const T* text) { Append(text); return *this; }
    FastString& operator+=(const FastString& other) { Append(other); return *this; }
    FastString& operator+=(T c) { AppendChar(c); return *this; }

private:
    static constexpr unsigned long long MaxCapacity = 0x3FFFFFFFull;

    int Replace(const T* source, unsigned n, bool mayHoldNul) {
        Clear();
        if (source && n > allocated_ && n + 101ull <= MaxCapacity && !Holds(source)) Renew(n);
        return Add(source, n, true, mayHoldNul);
    }
    // Append with the growth rule; exact: a whole text is being assigned, so the buffer is
    // made to hold just that much; mayHoldNul false: the caller knows the source holds no NUL,
    // so it is not searched for one.
    int Add(const T* source, unsigned n, bool exact, bool mayHoldNul = true) {
        if (!source) return 0;
        ++version_;
        if (length_ == 0 && buffer_ && buffer_[0] != 0) length_ = RawLength(buffer_);
        unsigned long long need = static_cast<unsigned long long>(length_) + n;
        if (!buffer_ || capacity_ < need || capacity_ > need + 200) {
            if (need + 101 > MaxCapacity) return 0;
            const bool shrink = buffer_ && capacity_ > need + 200;
            if (!Reserve(static_cast<unsigned>(need), shrink, exact, source)) return 0;
            capacity_ = static_cast<unsigned>(need + 100);
        } else if (!Reserve(static_cast<unsigned>(need), false, exact, source)) {
            return 0;
        }
        const T* nul = mayHoldNul ? std::char_traits<T>::find(source, n, T(0)) : nullptr;
        const unsigned copied = nul ? static_cast<unsigned>(nul - source) : n;
        std::char_traits<T>::move(buffer_ + length_, source, copied);
        length_ += copied;
        buffer_[length_] = 0;
        return 1;
    }

    // Init followed by Append(source, n) in one allocation, with the same capacity.
    void InitWith(const T* source, unsigned n) {
        ++version_;
        if (!source || n == 0 || n + 101ull > MaxCapacity) {
            Init();
            return;
        }
        buffer_ = static_cast<T*>(std::malloc((n + 1ull) * sizeof(T)));
        length_ = 0;
        capacity_ = 0;
        allocated_ = 0;
        if (!buffer_) {
            Init();
            return;
        }
        capacity_ = n + 100;
        allocated_ = n;
        while (length_ < n && source[length_] != 0) {
            buffer_[length_] = source[length_];
            ++length_;
        }
        buffer_[length_] = 0;
    }
    // Makes the buffer hold at least need characters: exactly need for an assigned text, else
    // with room for more appends (the fixed spare when shrinking).
    bool Reserve(unsigned need, bool shrink, bool exact, const T*& source) {
        if (buffer_ && allocated_ >= need && !shrink) return true;
        unsigned long long size = need;
        if (!exact)
            size = shrink ? need + 100ull
                          : std::max<unsigned long long>(need + 100ull, allocated_ + allocated_ / 2ull);
        size = std::min<unsigned long long>(size, MaxCapacity);
        if (buffer_ && size == allocated_) return true;
        return Reallocate(static_cast<unsigned>(size), source);
    }
    // Resizes the buffer to hold size characters and the NUL; a source inside the buffer
    // follows it.
    bool Reallocate(unsigned size, const T*& source) {
        const bool inside = Holds(source);
        const std::size_t offset = inside ? static_cast<std::size_t>(source - buffer_) : 0;
        T* grown = static_cast<T*>(std::realloc(buffer_, (size + 1ull) * sizeof(T)));
        if (!grown) return false;
        if (!buffer_) grown[0] = 0;
        buffer_ = grown;
        allocated_ = size;
        if (inside) source = buffer_ + offset;
        return true;
    }
    // Whether the address lies in the buffer, the NUL's place included.
    bool Holds(const T* source) const {
        // Compared as addresses: the source is usually another object.
        const auto at = reinterpret_cast<std::uintptr_t>(source);
        const auto start = reinterpret_cast<std::uintptr_t>(buffer_);
        return buffer_ && at >= start && at <= start + allocated_ * sizeof(T);
    }
    // Gives the emptied string a new buffer of size characters and the NUL; growing it in
    // place would copy what it held for nothing. Nothing changes when none can be had.
    void Renew(unsigned size) {
        T* fresh = static_cast<T*>(std::malloc((size + 1ull) * sizeof(T)));
        if (!fresh) return;
        std::free(buffer_);
        buffer_ = fresh;
        buffer_[0] = 0;
        allocated_ = size;
    }
    void Steal(FastString& other) {
        ++version_;
        ++other.version_;
        buffer_ = other.buffer_;
        length_ = other.length_;
        capacity_ = other.capacity_;
        allocated_ = other.allocated_;
        other.buffer_ = nullptr;
        other.length_ = 0;
        other.capacity_ = 0;
        other.allocated_ = 0;
    }

    static unsigned RawLength(const T* text) {
        unsigned n = 0;
        while (text[n] != 0) ++n;
        return n;
    }
    int Compare(const T* text) const {
        const T* a = c_str();
        const T* b = text ? text : c_str() + length_;
        while (*a && *a == *b) { ++a; ++b; }
        return *a == *b ? 0 : 1;
    }

    unsigned length_ = 0;
    unsigned capacity_ = 0;   // as the growth rule sets it
    unsigned allocated_ = 0;  // what the buffer holds besides the NUL
    T* buffer_ = nullptr;
    std::uint64_t version_ = 0;
};

using ZTPStr = FastString<wchar_t>;
