/*
 * Converts between what the dialog's fields show and what the record holds, with the parser and
 * the formatter both set to the notation given at construction.
 */
#include "diagram/DarstellungsFields.h"

#include <cmath>

DarstellungsFields::DarstellungsFields(const ZahlFormatObj::NumListFormat& notation)
    : format_(notation) {
    parser_.SetNumFormat(notation);
    parser_.BlankBeforeUnit = false;
}

double DarstellungsFields::EvaluateNumber(const wchar_t* text) {
    const double value = parser_.EvaluateText(text, 0.0);
    return std::isfinite(value) ? value : 0.0;
}

std::wstring DarstellungsFields::FormatNumber(double value, int numberMode) const {
    ZTPStr text;
    format_.FormatValue(text, value, numberMode, 0);
    // The blanks that align numbers in columns only look odd in a field.
    std::wstring shown = text.c_str();
    const auto first = shown.find_first_not_of(L' ');
    // A text of blanks alone becomes an empty string here, so the search from the end below is
    // sure to find a character.
    if (first == std::wstring::npos) return {};
    return shown.substr(first, shown.find_last_not_of(L' ') - first + 1);
}

int32_t DarstellungsFields::PointsFromText(const wchar_t* text) const {
    const double value = format_.TextToValue(text ? text : L"");
    // NaN counts as no number, infinity as too many: neither is converted unchecked.
    if (std::isnan(value) || value < 2) return 1;
    if (value > MaxPoints) return MaxPoints + 1;
    // The tests above leave only 2 to MaxPoints, which the cast can hold: 100.9 becomes 100, while
    // 1.9 has already given 1.
    return static_cast<int32_t>(value);
}

std::wstring DarstellungsFields::HiListForScreen(const wchar_t* fileList) const {
    ZTPStr text(fileList ? fileList : L"");
    format_.FromFileNotation(text);
    return text.c_str();
}

std::wstring DarstellungsFields::HiListForFile(const wchar_t* screenList) const {
    ZTPStr text(screenList ? screenList : L"");
    format_.ToFileNotation(text);
    return text.c_str();
}

int DarstellungsFields::ConversionEntry(int conversion) {
    if (conversion >= 0 && conversion <= 2) return conversion;
    if (conversion >= 3 && conversion <= 7) return conversion - 1;
    return 0;
}

// Undoes the shift of ConversionEntry: conversion 4 shows at entry 3, and entry 3 gives 4 back.
// Conversions 2 and 3 share entry 2, which gives 2.
uint8_t DarstellungsFields::ConversionFromEntry(int entry, uint8_t current) {
    if (entry < 0 || entry >= ConversionEntries) return current;
    return static_cast<uint8_t>(entry <= 2 ? entry : entry + 1);
}
