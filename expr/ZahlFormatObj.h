#pragma once
// Number notation: turns doubles into text in eight display modes (engineering values with SI
// prefix letters, exponent forms, compact forms) and reads numbers back, with unit letters,
// exponents, "%", "°" and mixed fractions; converts whole texts between the user's separators
// and the file notation. The parser, the graph manager and the diagram derive from it, so all
// of them read and write numbers the same way.

#include "expr/FastString.h"
#include "expr/FractionRec.h"

class ZahlFormatObj {
public:
    // The three values of a notation, as handed from owner to owner.
    struct NumListFormat {
        NumListFormat();  // the built-in notation: ",", "." and leading-zero mode 2
        NumListFormat(const wchar_t* listSeparator, const wchar_t* decimalSeparator,
                      short leadingZero);
        bool operator==(const NumListFormat& other) const;
        bool operator!=(const NumListFormat& other) const { return !(*this == other); }

        ZTPStr ListSeparator;
        ZTPStr DecimalSeparator;
        // 0: the user notation drops the 0 of "0." before a digit; 1: the file notation writes
        // it; any other value: texts keep what they have.
        short LeadingZero;
    };

    // Error codes set by reading.
    enum { ErrOverflow = 101, ErrInvalid = 102 };

    explicit ZahlFormatObj(const NumListFormat& format);

    NumListFormat NumFormat() const;
    // Takes the three notation values; the blank-before-unit flag stays.
    void SetNumFormat(const NumListFormat& format);

    // Modes: 0 engineering with 6 digits, 1 "%.4G" with an exponent, 2 engineering with 3 digits,
    // 3 compact, 4 compact with two decimals, 5 and 6 full precision with prefix letter or
    // exponent, 7 engineering with the given digit count.
    void FormatValue(ZTPStr& target, double value, int mode, int digits = 0) const;

    // Positions index the NUL-terminated text and must lie inside it. Reading sets error to 0,
    // or to ErrOverflow / ErrInvalid, and never throws.
    static unsigned ReadDigits(const wchar_t* text, unsigned& pos, int& error);
    double ReadDecimal(const wchar_t* text, unsigned& pos, int& error) const;
    bool ReadFraction(const wchar_t* text, unsigned& pos, int& error, FractionRec& fraction) const;
    double ReadNumber(const wchar_t* text, unsigned& pos, int& error) const;
    // The number at the start of the text; 0 on overflow, the value read so far on other errors.
    double TextToValue(const wchar_t* text) const;

    void FromFileNotation(ZTPStr& text) const;
    void ToFileNotation(ZTPStr& text) const;

    // "*" multiplies, any other operator divides; the part of b that moves into the denominator
    // enters by its magnitude. The result keeps a's mixed flag and is reduced.
    static bool CombineFractions(const FractionRec& a, const FractionRec& b, FractionRec& result,
                                 wchar_t op);

    ZTPStr ListSeparator;
    ZTPStr DecimalSeparator;
    short LeadingZero;
    // Reading skips one blank between a number and its unit letter (legacy documents).
    bool BlankBeforeUnit = false;

private:
    double ReadExponent(const wchar_t* text, unsigned& pos, int& error, double value,
                        int significant) const;
    static void ApplyUnit(const wchar_t* text, unsigned& pos, double& value);
    void AppendZero(ZTPStr& target, int mode, int digits) const;
};

// The built-in notation: list separator ",", decimal separator ".", leading-zero mode 2.
extern const ZahlFormatObj::NumListFormat DefaultNumListFormat;
// The decimal point that number formatting gets from the C library and that FormatValue
// replaces by the notation's decimal separator.
extern ZTPStr CrtDecimalPoint;

// The notation for new number formats: the user locale's separators while the setting
// Winseparators is on, else the built-in notation.
const ZahlFormatObj::NumListFormat& GetNumListFormat();
