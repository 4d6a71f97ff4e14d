#include "editor/NumberShape.h"

#include <cwchar>

namespace {

// Digits, signs, separators, exponents, the unit prefixes of engineering notation and blanks.
constexpr const wchar_t* NumberCharacters = L"0123456789 \t.,;:-+eEkMGTPmunpfa\u00b5()";

}  // namespace

bool NumberShape::IsNumberCharacter(wchar_t c) { return c != 0 && std::wcschr(NumberCharacters, c); }

bool NumberShape::Of(const wchar_t* text, unsigned count, std::wstring& shape) {
    bool digit = false;
    for (unsigned i = 0; i < count; ++i) {
        if (!IsNumberCharacter(text[i])) return false;
        digit = digit || (text[i] >= L'1' && text[i] <= L'9');
    }
    if (!digit) return false;
    shape.assign(text, count);
    for (wchar_t& c : shape)
        if (c >= L'1' && c <= L'9') c = L'0';
    return true;
}

const std::vector<std::wstring>& NumberShape::Probes() {
    static const std::vector<std::wstring> probes = [] {
        std::vector<std::wstring> all;
        const auto nonZeroDigit = [](wchar_t c) { return c >= L'1' && c <= L'9'; };
        for (const wchar_t* a = NumberCharacters; *a; ++a)
            for (const wchar_t* b = NumberCharacters; *b; ++b) {
                if (!nonZeroDigit(*a) && !nonZeroDigit(*b)) continue;
                // Repeated, a difference of a fraction of a pixel adds up to whole pixels.
                std::wstring probe;
                for (int i = 0; i < 16; ++i) {
                    probe += *a;
                    probe += *b;
                }
                all.push_back(probe);
            }
        return all;
    }();
    return probes;
}
