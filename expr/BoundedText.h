#pragma once
// A short text of the data model: at most Max characters, always terminated, empty by default,
// copied with assignment and read as a plain wide string. Records hold many of them and nearly
// all are empty or short, so a text keeps only a pointer to its own characters, and an empty
// text allocates nothing.

#include <cstddef>
#include <string>

namespace BoundedTextParts {
// A terminated copy of at most max characters of text, or null when that is empty. A few texts
// that nearly every record holds (the default font face) are not copied: all texts equal to one
// of them share one unchanging copy, which Free leaves alone.
const wchar_t* Copy(const wchar_t* text, std::size_t max);
void Free(const wchar_t* text) noexcept;
bool Same(const wchar_t* a, const wchar_t* b);
std::size_t Length(const wchar_t* text) noexcept;
}  // namespace BoundedTextParts

template <std::size_t Max>
class BoundedText {
public:
    static constexpr std::size_t MaxLength = Max;

    BoundedText() noexcept = default;
    // Keeps at most MaxLength characters of text; null counts as empty.
    explicit BoundedText(const wchar_t* text) : text_(BoundedTextParts::Copy(text, Max)) {}
    BoundedText(const BoundedText& other) : text_(BoundedTextParts::Copy(other.text_, Max)) {}
    BoundedText(BoundedText&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
    ~BoundedText() { BoundedTextParts::Free(text_); }

    BoundedText& operator=(const BoundedText& other) {
        if (this != &other) Assign(other.c_str());
        return *this;
    }
    BoundedText& operator=(BoundedText&& other) noexcept {
        if (this != &other) {
            BoundedTextParts::Free(text_);
            text_ = other.text_;
            other.text_ = nullptr;
        }
        return *this;
    }
    BoundedText& operator=(const wchar_t* text) {
        Assign(text);
        return *this;
    }

    const wchar_t* c_str() const noexcept { return text_ ? text_ : L""; }
    operator const wchar_t*() const noexcept { return c_str(); }
    bool IsEmpty() const noexcept { return text_ == nullptr; }
    std::size_t Length() const noexcept { return BoundedTextParts::Length(text_); }

    // Compared by their characters; without these, the conversion above would compare addresses.
    friend bool operator==(const BoundedText& a, const BoundedText& b) { return Same(a, b.c_str()); }
    friend bool operator==(const BoundedText& a, const wchar_t* b) { return Same(a, b); }
    friend bool operator==(const wchar_t* a, const BoundedText& b) { return Same(b, a); }
    friend bool operator!=(const BoundedText& a, const BoundedText& b) { return !Same(a, b.c_str()); }
    friend bool operator!=(const BoundedText& a, const wchar_t* b) { return !Same(a, b); }
    friend bool operator!=(const wchar_t* a, const BoundedText& b) { return !Same(b, a); }
    friend bool operator==(const BoundedText& a, const std::wstring& b) { return b == a.c_str(); }
    friend bool operator==(const std::wstring& a, const BoundedText& b) { return a == b.c_str(); }
    friend bool operator!=(const BoundedText& a, const std::wstring& b) { return b != a.c_str(); }
    friend bool operator!=(const std::wstring& a, const BoundedText& b) { return a != b.c_str(); }

private:
    // The new characters are copied before the old ones are freed, so text may point into this
    // text itself.
    void Assign(const wchar_t* text) {
        const wchar_t* made = BoundedTextParts::Copy(text, Max);
        BoundedTextParts::Free(text_);
        text_ = made;
    }
    static bool Same(const BoundedText& a, const wchar_t* b) {
        return BoundedTextParts::Same(a.c_str(), b);
    }

    const wchar_t* text_ = nullptr;  // null when empty
};
