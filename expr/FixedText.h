#pragma once
// A short text of the data model: at most MaxLength characters, always terminated, empty by
// default, copied with assignment and read as a plain wide string. A diagram record holds a few
// dozen of them and nearly all are empty or short, so a text keeps only a pointer to its own
// characters, and an empty text allocates nothing.

#include <cstddef>
#include <string>

class FixedText {
public:
    static constexpr std::size_t MaxLength = 99;

    FixedText() noexcept = default;
    // Keeps at most MaxLength characters of text; null counts as empty.
    explicit FixedText(const wchar_t* text) { Assign(text); }
    FixedText(const FixedText& other) { Assign(other.c_str()); }
    FixedText(FixedText&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
    ~FixedText() { delete[] text_; }

    FixedText& operator=(const FixedText& other);
    FixedText& operator=(FixedText&& other) noexcept;
    FixedText& operator=(const wchar_t* text);

    const wchar_t* c_str() const noexcept { return text_ ? text_ : L""; }
    operator const wchar_t*() const noexcept { return c_str(); }
    bool IsEmpty() const noexcept { return text_ == nullptr; }
    std::size_t Length() const noexcept;

    // Compared by their characters; without these, the conversion above would compare addresses.
    friend bool operator==(const FixedText& a, const FixedText& b) { return Same(a, b.c_str()); }
    friend bool operator==(const FixedText& a, const wchar_t* b) { return Same(a, b); }
    friend bool operator==(const wchar_t* a, const FixedText& b) { return Same(b, a); }
    friend bool operator!=(const FixedText& a, const FixedText& b) { return !Same(a, b.c_str()); }
    friend bool operator!=(const FixedText& a, const wchar_t* b) { return !Same(a, b); }
    friend bool operator!=(const wchar_t* a, const FixedText& b) { return !Same(b, a); }
    friend bool operator==(const FixedText& a, const std::wstring& b) { return b == a.c_str(); }
    friend bool operator==(const std::wstring& a, const FixedText& b) { return a == b.c_str(); }
    friend bool operator!=(const FixedText& a, const std::wstring& b) { return b != a.c_str(); }
    friend bool operator!=(const std::wstring& a, const FixedText& b) { return a != b.c_str(); }

private:
    void Assign(const wchar_t* text);
    static bool Same(const FixedText& a, const wchar_t* b);

    wchar_t* text_ = nullptr;  // null when empty
};

// The form the data model's writers use: target keeps at most 99 characters of source.
inline void SetFixedText(FixedText& target, const wchar_t* source) { target = source; }
