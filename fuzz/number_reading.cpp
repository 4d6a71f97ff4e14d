// Reading numbers, formatting them and converting texts between notations never crash, and a
// text always survives a trip into the file notation and back.

#include "expr/ZahlFormatObj.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>

namespace {

const ZahlFormatObj::NumListFormat Notations[] = {
    {L",", L".", 2}, {L",", L".", 0}, {L";", L",", 1}, {L";", L",", 0}, {L";", L".", 2},
    {L".", L",", 1}, {L",", L"\u066B", 0}, {L",", L",", 1}, {L"; ", L",", 1}, {L"", L"", 0},
};

// Bytes above 0x7F stand for characters that matter to numbers and names.
const wchar_t Specials[] = L"µ°\u066BÜ×÷\u00A0\u2212";

ZTPStr Decode(const std::uint8_t* data, std::size_t size) {
    ZTPStr text;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        // A zero would end the text early for wcscmp in the round trip check.
        if (b == 0) continue;
        // The subtracted one leaves out the terminator, so eight characters remain: 0x85 is 133,
        // and 133 % 8 = 5 picks the division sign.
        text.AppendChar(b < 0x80 ? wchar_t(b) : Specials[b % (sizeof Specials / sizeof *Specials - 1)]);
    }
    return text;
}

void ReadAll(const ZahlFormatObj& format, const ZTPStr& text) {
    const unsigned length = text.Length();
    unsigned pos = 0;
    while (pos < length) {
        const unsigned before = pos;
        int error = 0;
        const double value = format.ReadNumber(text, pos, error);
        // ReadNumber moves pos itself; it may stop at the end of the text but not beyond.
        if (pos > length) std::abort();
        for (int mode = 0; mode <= 7; ++mode) {
            ZTPStr out;
            format.FormatValue(out, value, mode, int(before % 20));
            if (out.Length() > 48) std::abort();
            format.TextToValue(out);
        }
        // Where no number starts, pos stays put; stepping over one character keeps the loop
        // finite.
        if (pos == before) ++pos;
    }
}

void CheckRoundTrip(const ZahlFormatObj& format, const ZTPStr& text) {
    ZTPStr once(text);
    format.ToFileNotation(once);
    format.FromFileNotation(once);
    // For LeadingZero 0 or 1 the first trip may change the text, so only its result has to survive
    // a second trip unchanged; other values must return the text exactly.
    if (format.LeadingZero != 0 && format.LeadingZero != 1) {
        if (std::wcscmp(once, text) != 0) std::abort();
        return;
    }
    ZTPStr twice(once);
    format.ToFileNotation(twice);
    format.FromFileNotation(twice);
    if (std::wcscmp(once, twice) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte sets the format: 0x85 takes entry 133 % 10 = 3, and its top bit turns
    // BlankBeforeUnit on.
    ZahlFormatObj format(Notations[data[0] % (sizeof Notations / sizeof *Notations)]);
    format.BlankBeforeUnit = data[0] & 0x80;
    const ZTPStr text = Decode(data + 1, size - 1);
    ReadAll(format, text);
    CheckRoundTrip(format, text);
    return 0;
}
