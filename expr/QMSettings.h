#pragma once
// The user's settings that the lower layers read. One record per process; the application
// fills it from its stored settings at start-up, and everything else only reads it.

#include "expr/ZahlFormatObj.h"

#include <cstdint>

struct QMSettings {
    // Bits of Options.
    static constexpr std::uint32_t OptEmfFormat = 0x100;
    static constexpr std::uint32_t OptRealResults = 0x200;
    // Bits of DiagFlags.
    static constexpr std::uint32_t DiagAvail = 0x1;

    // Defaults are those of a fresh installation.
    std::uint32_t Options = 0x46D;
    std::uint32_t DiagFlags = 7;
    // The user locale's separators and leading-zero mode.
    ZahlFormatObj::NumListFormat WinFormat;
    // Non-zero: number texts use WinFormat, else the built-in notation.
    std::int32_t Winseparators = 1;
    // How many undo states a diagram window keeps; 0 records none.
    std::int32_t UndoCount = 20;

    // Fills WinFormat from the user's locale (list separator ";" when the decimal separator is
    // ",", else ","; leading-zero mode 1) and sets CrtDecimalPoint to the decimal point that
    // number formatting writes.
    void ReadLocaleSeparators();
};

QMSettings& Settings();
