#pragma once
// How the fields of the diagram properties dialog turn into record values and back: number
// fields hold formulas, the points field a clamped count, the Hi value list the user's
// notation on screen and the file notation in the record, and the conversion list has no
// entry for conversion 3.

#include "expr/ParserBaseObj.h"
#include "expr/ZahlFormatObj.h"

#include <cstdint>
#include <string>

class DarstellungsFields {
public:
    static constexpr int32_t MaxPoints = 2000000;
    static constexpr int ConversionEntries = 7;

    explicit DarstellungsFields(const ZahlFormatObj::NumListFormat& notation);

    // The text evaluated as a formula at x = 0 with Hi = 0; 0 when it cannot be evaluated or
    // the result is not finite.
    double EvaluateNumber(const wchar_t* text);
    std::wstring FormatNumber(double value, int numberMode) const;
    // The number at the start of the text: above MaxPoints gives MaxPoints + 1, below 2 (or no
    // number at all) gives 1, so that the command's check rejects both; else truncated.
    int32_t PointsFromText(const wchar_t* text) const;
    std::wstring HiListForScreen(const wchar_t* fileList) const;
    std::wstring HiListForFile(const wchar_t* screenList) const;

    // The list entry that shows a conversion: 3 shows as "Absolute"; values without an entry
    // (8 and above) show as "Real part".
    static int ConversionEntry(int conversion);
    // The conversion an entry stands for; current when the entry is not one of the seven.
    static uint8_t ConversionFromEntry(int entry, uint8_t current);

private:
    ParserBaseObj<double> parser_;
    ZahlFormatObj format_;
};
