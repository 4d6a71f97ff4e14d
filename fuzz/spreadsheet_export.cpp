// Converting arbitrary function lines for a spreadsheet never crashes, ends, and keeps its
// shape: two rows with one cell per column each, and only the skipped lines gone from the list.

#include "editor/FormatStrObj.h"
#include "editor/QMSpreadsheetExport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const ZahlFormatObj::NumListFormat Notations[] = {
    {L",", L".", 2}, {L";", L",", 1}, {L",", L"", 0}, {L".", L".", 2}, {L"; ", L",.", 1},
};

// Bytes above 0x7F stand for characters that matter to terms and codes.
const wchar_t Specials[] = L"\x0C\x0CP\\[]\"µ°=()\x01\x02";

// One line per '\n' byte; CR and tab bytes are kept apart from the output's own separators.
ZTStrListObj Decode(const std::uint8_t* data, std::size_t size, bool& plain) {
    ZTStrListObj lines;
    lines.AppendNew();
    plain = true;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b == '\n') {
            lines.AppendNew();
            continue;
        }
        if (b == 0) continue;
        const wchar_t c = b < 0x80 ? wchar_t(b) : Specials[b % (sizeof Specials / sizeof *Specials - 1)];
        if (c == L'\r' || c == L'\t') plain = false;
        lines.Current().AppendChar(c);
    }
    return lines;
}

unsigned Count(const wchar_t* text, wchar_t c) {
    unsigned n = 0;
    for (; *text; ++text) n += *text == c;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    bool plain = true;
    ZTStrListObj lines = Decode(data + 1, size - 1, plain);
    int kept = 0;
    for (const ZTPStr& line : lines) kept += static_cast<std::uint32_t>(line[0]) > 32;

    QMSpreadsheetExport export_(Notations[data[0] % (sizeof Notations / sizeof *Notations)], &lines);
    FormatStrObj out;
    if (export_.Convert(out) != 0) std::abort();

    if (lines.Count() != kept) std::abort();
    for (const ZTPStr& line : lines)
        if (static_cast<std::uint32_t>(line[0]) <= 32) std::abort();
    if (kept == 0 && !out.IsEmpty()) std::abort();
    if (plain && kept > 0) {
        // Two rows, and as many tabs in each (the formula row starts with '=').
        const wchar_t* text = out.c_str();
        if (Count(text, L'\n') != 2) std::abort();
        const wchar_t* second = text;
        while (*second != L'\n') ++second;
        ++second;
        if (*second != L'=') std::abort();
        if (Count(second, L'\t') * 2 != Count(text, L'\t')) std::abort();
    }
    ZTPStr stripped;
    out.StripCodes(stripped);
    return 0;
}
