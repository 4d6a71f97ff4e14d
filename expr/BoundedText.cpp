#include "expr/BoundedText.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <iterator>

namespace BoundedTextParts {

namespace {

// Each shared text once, in one array, so that Free knows them by their address.
constexpr wchar_t SharedTexts[] = L"Arial";
constexpr std::size_t SharedLength = std::size(SharedTexts) - 1;

// std::less orders any two pointers, not only those into the same array.
bool IsShared(const wchar_t* text) {
    const std::less<const wchar_t*> before;
    return !before(text, std::begin(SharedTexts)) && before(text, std::end(SharedTexts));
}

}  // namespace

const wchar_t* Copy(const wchar_t* text, std::size_t max) {
    const std::size_t length = text ? wcsnlen(text, max) : 0;
    if (length == 0) return nullptr;
    if (length == SharedLength && std::equal(text, text + length, SharedTexts)) return SharedTexts;
    wchar_t* made = new wchar_t[length + 1];
    std::copy(text, text + length, made);
    made[length] = 0;
    return made;
}

void Free(const wchar_t* text) noexcept {
    if (!IsShared(text)) delete[] text;
}

bool Same(const wchar_t* a, const wchar_t* b) { return std::wcscmp(a, b ? b : L"") == 0; }

std::size_t Length(const wchar_t* text) noexcept { return text ? std::wcslen(text) : 0; }

}  // namespace BoundedTextParts
