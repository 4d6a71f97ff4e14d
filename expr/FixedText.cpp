/*
 * Keeps text in an exactly sized heap array, with a null pointer standing for empty text. Copying
 * assignments go through Assign, while a move takes over the source's array and leaves the source
 * empty.
 */
#include "expr/FixedText.h"

#include <algorithm>
#include <cwchar>

FixedText& FixedText::operator=(const FixedText& other) {
    if (this != &other) Assign(other.c_str());
    return *this;
}

FixedText& FixedText::operator=(FixedText&& other) noexcept {
    if (this != &other) {
        delete[] text_;
        text_ = other.text_;
        other.text_ = nullptr;
    }
    return *this;
}

FixedText& FixedText::operator=(const wchar_t* text) {
    Assign(text);
    return *this;
}

std::size_t FixedText::Length() const noexcept { return text_ ? std::wcslen(text_) : 0; }

// The new characters are copied before the old ones are freed, so text may point into this
// text itself.
void FixedText::Assign(const wchar_t* text) {
    // Longer text is cut at MaxLength; null and empty text both end without an array.
    const std::size_t length = text ? wcsnlen(text, MaxLength) : 0;
    wchar_t* made = nullptr;
    if (length > 0) {
        // If this throws, the old text is still intact.
        made = new wchar_t[length + 1];
        std::copy(text, text + length, made);
        made[length] = 0;
    }
    delete[] text_;
    text_ = made;
}

bool FixedText::Same(const FixedText& a, const wchar_t* b) {
    return std::wcscmp(a.c_str(), b ? b : L"") == 0;
}
