/*
 * Reduces a run of number characters to a shape that similar runs can share, and supplies the
 * sample runs for checking a font. One character list decides both what counts as a number run and
 * which pairs are probed, so a character added there reaches both.
 */
#include "editor/NumberShape.h"

#include <cwchar>

namespace {

// Digits, signs, separators, exponents, the unit prefixes of engineering notation and blanks.
constexpr const wchar_t* NumberCharacters = L"0123456789 \t.,;:-+eEkMGTPmunpfa\u00b5()";

bool NonZeroDigit(wchar_t c) { return c >= L'1' && c <= L'9'; }

// Repeated, a difference of a fraction of a pixel adds up to whole pixels.
constexpr int Repeats = 16;

}  // namespace

// wcschr also finds the terminating zero, so 0 has to be ruled out first.
bool NumberShape::IsNumberCharacter(wchar_t c) { return c != 0 && std::wcschr(NumberCharacters, c); }

bool NumberShape::IsNumberRun(const wchar_t* text, unsigned count) {
    bool digit = false;
    for (unsigned i = 0; i < count; ++i) {
        if (!IsNumberCharacter(text[i])) return false;
        digit = digit || NonZeroDigit(text[i]);
    }
    return digit;
}

bool NumberShape::Of(const wchar_t* text, unsigned count, Digits kept, std::wstring& shape) {
    if (!IsNumberRun(text, count)) return false;
    const auto isKept = [&](unsigned i) {
        return i < count && NonZeroDigit(text[i]) && (kept >> (text[i] - L'0') & 1u);
    };
    shape.assign(text, count);
    // Neighbours are looked up in text, not in shape, so zeros already written don't affect later
    // digits. With only 1 kept, 112 becomes 110 and 121 becomes 000.
    for (unsigned i = 0; i < count; ++i)
        if (NonZeroDigit(text[i]) && !(isKept(i) && ((i > 0 && isKept(i - 1)) || isKept(i + 1))))
            shape[i] = L'0';
    return true;
}

const std::vector<std::wstring>& NumberShape::Probes() {
    static const std::vector<std::wstring> probes = [] {
        std::vector<std::wstring> all;
        for (const wchar_t* a = NumberCharacters; *a; ++a)
            for (const wchar_t* b = NumberCharacters; *b; ++b) {
                if (!NonZeroDigit(*a) && !NonZeroDigit(*b)) continue;
                std::wstring probe;
                for (int i = 0; i < Repeats; ++i) {
                    probe += *a;
                    probe += *b;
                    probe += L' ';
                }
                all.push_back(probe);
            }
        return all;
    }();
    return probes;
}

// Gives 32 equal digits, so even a small kerning step between them adds up.
std::wstring NumberShape::Twin(wchar_t digit) { return std::wstring(2 * Repeats, digit); }
