#pragma once
// A run made of numbers only (a value table's lines) has the width of the same run with every
// digit written as 0, in any font whose digits are equally wide and kerned alike: such runs can
// share one measurement per shape instead of one per run. Whether a font is such a font is
// found by measuring Probe() against its shape.

#include <string>
#include <vector>

class NumberShape {
public:
    // The run with its digits as 0 into shape; false (shape untouched) when the run holds
    // anything but the characters of numbers, blanks and separators, or no digit but 0.
    static bool Of(const wchar_t* text, unsigned count, std::wstring& shape);
    // Runs that show whether a font's digits are alike: each pair of those characters with a
    // digit other than 0 in it, a few times over. Each probe must measure as its shape.
    static const std::vector<std::wstring>& Probes();
    static bool IsNumberCharacter(wchar_t c);
};
