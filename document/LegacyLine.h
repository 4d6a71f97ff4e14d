#pragma once
// One keyed line of a legacy text document, split into key text, number and value, with the
// value forms the keys use.

#include "expr/FastString.h"
#include "expr/FixedText.h"

#include <cstdint>
#include <string>

struct LegacyLine {
    static constexpr int NoNumber = 255;  // the line has a colon before any digit

    // Characters before the first blank, digit or colon.
    std::string Key;
    // The digits at the first digit or colon: NoNumber for a colon, 0 for neither.
    int Number = 0;
    // Everything after the first colon, as it stands; the whole line when there is none.
    std::string Value;
    bool HasColon = false;

    static LegacyLine Split(const std::string& line);

    // The decimal number at the start of the value (blanks skipped), 0 when there is none;
    // out-of-range values are held at the 32-bit limits.
    int32_t Integer() const;
    // The value's number as the 32 bits a colour or byte count is stored in.
    uint32_t Bits() const;
    // The number of a section line: the value's number, 0 without a colon.
    int32_t ElementNumber() const { return HasColon ? Integer() : 0; }
    ZTPStr Text() const;
    void CopyFace(FixedText& target) const;
};
