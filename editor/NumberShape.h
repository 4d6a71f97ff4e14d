#pragma once
// A run made of numbers only (a value table's lines) has the width of its shape, the same run
// with its digits written as 0, in a font whose digits are equally wide and kerned alike: such
// runs can share one measurement per shape instead of one per run. Some fonts kern a digit
// against itself ("11"): such a digit is kept in the shape where it stands beside another of
// them. Whether a font measures every run as its shape is found by measuring Probes().

#include <string>
#include <vector>

class NumberShape {
public:
    // A set of digits kept beside each other (bit d for digit d).
    using Digits = unsigned;

    // Whether the run holds only the characters of numbers, blanks and separators, and a digit
    // other than 0.
    static bool IsNumberRun(const wchar_t* text, unsigned count);
    // The run's shape into shape; false (shape untouched) when the run holds anything but the
    // characters of numbers, blanks and separators, or no digit but 0.
    static bool Of(const wchar_t* text, unsigned count, Digits kept, std::wstring& shape);
    // Each pair of those characters with a digit other than 0 in it, followed by a blank, a few
    // times over.
    static const std::vector<std::wstring>& Probes();
    // The runs of each digit beside itself, for finding the ones to keep.
    static std::wstring Twin(wchar_t digit);
    static bool IsNumberCharacter(wchar_t c);
};
