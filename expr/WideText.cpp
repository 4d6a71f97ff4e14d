/*
 * Walks NUL-terminated wide texts to count and fetch lines, compare without case, convert to and
 * from 8 bits and append numbers. Both line functions step with SkipLineEnd, so they agree that CR
 * LF is one line end. The 8-bit conversions go character by character through Windows1252, apart
 * from the first micro sign.
 */
#include "expr/WideText.h"

#include "expr/Windows1252.h"

#include <cwctype>

namespace {

// Steps over one line end (CR, LF or CR LF); returns the position behind it.
const wchar_t* SkipLineEnd(const wchar_t* p) {
    // Reading p[1] stays inside the text, since at least the NUL follows a CR.
    if (*p == L'\r') return p[1] == L'\n' ? p + 2 : p + 1;
    if (*p == L'\n') return p + 1;
    return p;
}

bool IsLineEnd(wchar_t c) { return c == L'\r' || c == L'\n'; }

}  // namespace

unsigned CountLines(const wchar_t* text) {
    if (!text) return 1;
    unsigned lines = 1;
    for (const wchar_t* p = text; *p;) {
        if (IsLineEnd(*p)) {
            ++lines;
            p = SkipLineEnd(p);
        } else {
            ++p;
        }
    }
    return lines;
}

bool GetLine(const wchar_t* text, ZTPStr& target, unsigned n) {
    target.Clear();
    if (!text) return false;
    const wchar_t* p = text;
    for (unsigned line = 0; line < n; ++line) {
        while (*p && !IsLineEnd(*p)) ++p;
        // Lines count from 0: for "a\nb", n = 1 returns "b" and n = 2 fails here with target left
        // empty.
        if (!*p) return false;
        p = SkipLineEnd(p);
        if (!*p) return false;  // the empty line after a final line end
    }
    const wchar_t* end = p;
    while (*end && !IsLineEnd(*end)) ++end;
    target.Append(p, static_cast<unsigned>(end - p));
    return true;
}

int CompareNoCase(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        // Testing for a difference first ends texts of unequal length at the shorter one's NUL, so
        // neither pointer runs past its end.
        if (std::towupper(*a) != std::towupper(*b)) return 1;
        if (*a == 0) return 0;
    }
}

int CompareNoCaseN(const wchar_t* a, const wchar_t* b, unsigned n) {
    for (unsigned i = 0; i < n; ++i, ++a, ++b) {
        if (std::towupper(*a) != std::towupper(*b)) return 1;
        if (*a == 0) return 0;
    }
    return 0;
}

void MakeLower(wchar_t* text) {
    for (; text && *text; ++text) *text = static_cast<wchar_t>(std::towlower(*text));
}

void MakeUpper(wchar_t* text) {
    for (; text && *text; ++text) *text = static_cast<wchar_t>(std::towupper(*text));
}

const wchar_t* FindChar(const wchar_t* text, unsigned n, wchar_t c) {
    for (unsigned i = 0; text && i < n && text[i]; ++i)
        if (text[i] == c) return text + i;
    return nullptr;
}

ZTPStr MultiByteToWide(const char* text) {
    ZTPStr result;
    if (!text) return result;
    bool microReplaced = false;
    // Read as signed char, a byte such as 0xB5 would be negative and miss the comparison below.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == 0xB5 && !microReplaced) {
            result.AppendChar(L'u');
            microReplaced = true;
        } else {
            result.AppendChar(Windows1252::ToWide(*p));
        }
    }
    return result;
}

unsigned WideToMultiByte(const wchar_t* text, char* target) {
    unsigned n = 0;
    bool microReplaced = false;
    for (const wchar_t* p = text; p && *p; ++p, ++n) {
        if (*p == 0x00B5 && !microReplaced) {
            target[n] = 'u';
            microReplaced = true;
        } else {
            target[n] = Windows1252::FromWide(*p);
        }
    }
    target[n] = 0;
    return n;
}

std::string WideToMultiByte(const wchar_t* text) {
    std::string result(FastString<wchar_t>::StringLength(text), '\0');
    // One byte is written per character, so the size fits, and the closing 0 falls on the string's
    // own terminator.
    WideToMultiByte(text, &result[0]);
    return result;
}

std::string WideToUtf8(const wchar_t* text) {
    std::string out;
    for (const wchar_t* p = text; p && *p; ++p) AppendUtf8(out, static_cast<unsigned long>(*p));
    return out;
}

void AppendUnsigned(ZTPStr& s, unsigned long value) {
    // Room for the 20 digits of a 64-bit value and the NUL.
    wchar_t digits[24];
    std::swprintf(digits, 24, L"%lu", value);
    s.Append(digits);
}

void AppendInt(ZTPStr& s, int value) {
    wchar_t digits[16];
    std::swprintf(digits, 16, L"%i", value);
    s.Append(digits);
}
