#pragma once
// Converts whole texts between a user notation (its own list and decimal separators) and the
// file notation ("," between list items, "." as decimal point).
//
// The separator change is a permutation of the characters involved: the user's list separator
// becomes ",", the decimal separator ".", and a "," or "." that the user notation does not use
// as a separator takes the place that the user's separator left free in the file. So every
// text comes back unchanged, labels such as U.1 included. The leading-zero rules act only on
// numbers (a "." not preceded by a letter or digit) and are the only change a round trip makes.

#include "expr/FastString.h"

class FileNotation {
public:
    FileNotation(const wchar_t* listSeparator, const wchar_t* decimalSeparator,
                 short leadingZero);

    void ToFile(ZTPStr& text) const;
    void FromFile(ZTPStr& text) const;

    // Separators are converted only when both are single characters, differ, and cannot be
    // taken for text structure (letters, digits, blanks, control characters, brackets, quotes);
    // otherwise texts keep them, as when the two separators are equal.
    bool ConvertsSeparators() const { return pairs_ > 0; }

private:
    enum Direction { IntoFile, OutOfFile };

    void Convert(ZTPStr& text, Direction direction) const;
    void ConvertSegment(const wchar_t* text, unsigned begin, unsigned end, Direction direction,
                        ZTPStr& out) const;
    wchar_t Map(wchar_t c, Direction direction) const;
    bool IsWordChar(wchar_t c) const;

    // The permutation: user_[i] in user texts is file_[i] in file texts.
    wchar_t user_[4] = {};
    wchar_t file_[4] = {};
    int pairs_ = 0;
    short leadingZero_;
};
