#include "expr/BoundedText.h"

#include <algorithm>
#include <cwchar>

namespace BoundedTextParts {

const wchar_t* Copy(const wchar_t* text, std::size_t max) {
    const std::size_t length = text ? wcsnlen(text, max) : 0;
    if (length == 0) return nullptr;
    wchar_t* made = new wchar_t[length + 1];
    std::copy(text, text + length, made);
    made[length] = 0;
    return made;
}

void Free(const wchar_t* text) noexcept {
    delete[] text;
}

bool Same(const wchar_t* a, const wchar_t* b) { return std::wcscmp(a, b ? b : L"") == 0; }

std::size_t Length(const wchar_t* text) noexcept { return text ? std::wcslen(text) : 0; }

}  // namespace BoundedTextParts
