#pragma once
// The points of the approximation dialog as the user types them and the document keeps them.
// A point is typed as its x and y value with a blank or the list separator between; the list
// and the record hold it as one entry "x<list separator>y", the record's entries separated by
// blanks. A number may itself hold blanks (the mixed fraction "1 1/2"), so texts are read
// number by number, as the approximation command reads them, never split at every blank.

#include "expr/ZahlFormatObj.h"

#include <string>
#include <vector>

class ApproximationPoints {
public:
    explicit ApproximationPoints(const ZahlFormatObj::NumListFormat& notation);

    // The entry of a text that is exactly one x and y pair; false for anything else (one
    // number, three, a word, nothing).
    bool ReadEntry(const std::wstring& text, std::wstring& entry) const;
    // The entries of a record's points text, also of one written before points were kept as
    // entries ("0 1 1 3" is two points). From a text that is no pair on, the rest is split at
    // blanks as it stands, so that nothing the record holds is lost from view.
    std::vector<std::wstring> Entries(const std::wstring& text) const;
    // True when the whole text reads as pairs.
    bool AllPoints(const std::wstring& text) const;

private:
    // Reads the pair at pos (blanks before it skipped) and moves pos behind it.
    bool ReadPair(const std::wstring& text, unsigned& pos, std::wstring& entry) const;

    ZahlFormatObj notation_;
};
