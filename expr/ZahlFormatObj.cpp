/*
 * Writes doubles as text and reads them back under one notation of separators. FormatValue settles
 * NaN, infinity and zero first, then scales the value by a power of a thousand, lets ScaledText
 * print and shorten it, adds a prefix letter or exponent and last swaps the decimal point for the
 * notation's separator. In the other direction ReadNumber calls ReadFraction, which calls
 * ReadDecimal for the whole number, the numerator and the denominator. The position and the error
 * code are handed by reference through that chain and tell the caller where reading stopped and
 * why.
 */
#include "expr/ZahlFormatObj.h"

#include "expr/FileNotation.h"
#include "expr/QMSettings.h"
#include "expr/TextReplace.h"
#include "expr/WideText.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

const ZahlFormatObj::NumListFormat DefaultNumListFormat;
ZTPStr CrtDecimalPoint(L".");

const ZahlFormatObj::NumListFormat& GetNumListFormat() {
    const QMSettings& settings = Settings();
    return settings.Winseparators ? settings.WinFormat : DefaultNumListFormat;
}

namespace {

// SI prefix letters for the exponents -12 to 12 in steps of 3.
const wchar_t PrefixLetters[] = L"pnµm KMGT";

// Exponent 0 gives index 4, the blank, and exponent 3 gives index 5, the K.
wchar_t PrefixLetter(int exponent) { return PrefixLetters[exponent / 3 + 4]; }

// 10^n for the multiples of 3 from -12 to 15.
double PowerOfThousand(int n) {
    static const double powers[] = {1e-12, 1e-9, 1e-6, 1e-3, 1.0, 1e3, 1e6, 1e9, 1e12, 1e15};
    return powers[n / 3 + 4];
}

// 10^n for 0 <= n <= 9.
double SmallPowerOfTen(unsigned n) {
    static const double powers[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    return powers[n];
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// printf with the "C" locale's decimal point, whatever locale the process runs in.
std::string FormatC(const char* format, double value) {
    // The locale object is made once and kept. uselocale switches the calling thread alone, and
    // the previous locale must be put back or the thread's later output would change too.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    char buffer[64];
    const locale_t previous = cLocale ? uselocale(cLocale) : nullptr;
    std::snprintf(buffer, sizeof buffer, format, value);
    if (previous) uselocale(previous);
    return buffer;
}

// The blank stands where a negative number has its minus sign, so both come out equally wide.
void PrependBlankUnlessNegative(std::string& text) {
    if (text.empty() || text[0] != '-') text.insert(text.begin(), ' ');
}

// Keeps integer digits and as many decimals as make up the digit count; truncates.
void CutToDigits(std::string& text, int digits) {
    int count = 0;
    bool pointPassed = false;
    // With 3 digits " 4.700000" becomes " 4.70". Integer digits are kept even beyond the count:
    // with 2 digits " 123.456000" is cut behind the point, which is then dropped, leaving " 123".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++count;
        else if (text[i] == '.')
            pointPassed = true;
        if (pointPassed && count >= digits) {
            text.erase(i + 1);
            break;
        }
    }
    if (!text.empty() && text.back() == '.') text.pop_back();
}

// Drops trailing zeros and the decimal point, and decimals beyond seven characters of digits;
// the two-decimal form keeps at least four of them.
void TrimDecimals(std::string& text, bool keepTwoDecimals) {
    const size_t k = text.find_first_not_of("0123456789+- ");
    if (k == std::string::npos) return;
    // c counts the digits plus the point. "123.45678" starts at 9 and loses two decimals to become
    // "123.456"; "4.70000" shrinks to "4.7", or to "4.70" when two decimals are kept, as c is then
    // 4. The loop ends at the point, so the zeros of an integer part such as 100 stay.
    size_t c = text.size() - k;
    for (size_t i = 0; i < k; ++i)
        if (text[i] >= '0' && text[i] <= '9') ++c;
    for (size_t i = text.size(); i-- > k;) {
        const char ch = text[i];
        if (keepTwoDecimals && c <= 4 && ch != '.') break;
        if (c > 7 || ch == '0' || ch == '.') {
            text.erase(i);
            --c;
        } else {
            break;
        }
    }
}

// The engineering exponent n (a multiple of 3) that puts value / 10^n between 0.99 and 1000.
int EngineeringExponent(double magnitude) {
    // The factor 0.99 keeps values just below a step in the higher unit: 0.995 stays at n = 0,
    // while 0.98 goes to n = -3 and is shown as 980 m. The limits of 12 and -12 match the prefix
    // letters.
    int n = 0;
    if (magnitude >= 1.0) {
        while (n < 12 && magnitude >= PowerOfThousand(n + 3)) n += 3;
    } else {
        while (n > -12 && 0.99 * PowerOfThousand(n) > magnitude) n -= 3;
    }
    return n;
}

std::string ScaledText(double t, int mode, int digits) {
    std::string text;
    switch (mode) {
    case 0:
    case 2:
    case 7:
        text = FormatC("%f", t);
        PrependBlankUnlessNegative(text);
        CutToDigits(text, digits);
        break;
    case 5:
        text = FormatC("%.15G", t);
        PrependBlankUnlessNegative(text);
        break;
    case 1:
        text = FormatC("%.4G", t);
        break;
    case 6:
        text = FormatC("%.15G", t);
        break;
    default:
        text = FormatC("%5.5f", t);
        TrimDecimals(text, mode == 4);
        break;
    }
    return text;
}

// 4700 ends in "E3" in modes 1 and 6 and in "K" in the others. For n = 0 the default branch still
// appends a character, the blank, which keeps the width constant; modes 1, 3, 4 and 6 append
// nothing.
void AppendSuffix(ZTPStr& target, int n, int mode) {
    switch (mode) {
    case 1:
    case 6:
        if (n != 0) {
            target.AppendChar(L'E');
            AppendInt(target, n);
        }
        break;
    case 3:
    case 4:
        if (n != 0) target.AppendChar(PrefixLetter(n));
        break;
    default:
        target.AppendChar(PrefixLetter(n));
        break;
    }
}

void AppendAscii(ZTPStr& target, const std::string& text) {
    for (char c : text) target.AppendChar(static_cast<wchar_t>(static_cast<unsigned char>(c)));
}

}  // namespace

// --- notation records ---

ZahlFormatObj::NumListFormat::NumListFormat() : NumListFormat(L",", L".", 2) {}

ZahlFormatObj::NumListFormat::NumListFormat(const wchar_t* listSeparator,
                                            const wchar_t* decimalSeparator, short leadingZero)
    : ListSeparator(listSeparator), DecimalSeparator(decimalSeparator), LeadingZero(leadingZero) {}

bool ZahlFormatObj::NumListFormat::operator==(const NumListFormat& other) const {
    return ListSeparator == other.ListSeparator.c_str() &&
           DecimalSeparator == other.DecimalSeparator.c_str() && LeadingZero == other.LeadingZero;
}

ZahlFormatObj::ZahlFormatObj(const NumListFormat& format)
    : ListSeparator(format.ListSeparator),
      DecimalSeparator(format.DecimalSeparator),
      LeadingZero(format.LeadingZero) {}

ZahlFormatObj::NumListFormat ZahlFormatObj::NumFormat() const {
    return NumListFormat(ListSeparator, DecimalSeparator, LeadingZero);
}

void ZahlFormatObj::SetNumFormat(const NumListFormat& format) {
    ListSeparator = format.ListSeparator;
    DecimalSeparator = format.DecimalSeparator;
    LeadingZero = format.LeadingZero;
}

// --- formatting ---

void ZahlFormatObj::FormatValue(ZTPStr& target, double value, int mode, int digits) const {
    target.Clear();
    if (mode < 0 || mode > 7) mode = 3;
    if (std::isnan(value)) {
        target = L"NaN";
        return;
    }
    if (std::isinf(value)) {
        target = value < 0 ? L"-INF" : L"INF";
        return;
    }
    // The digit count matters to modes 0, 2 and 7 alone. In mode 7 the default of 0 leaves just
    // the integer digits.
    if (mode == 0)
        digits = 6;
    else if (mode == 2)
        digits = 3;
    else if (digits > 15)
        digits = 15;  // a double holds no more
    if (value == 0.0) {
        AppendZero(target, mode, digits);
        return;
    }

    const double magnitude = std::fabs(value);
    // Outside this range there is no prefix letter, so the C exponent form is used in every mode,
    // for example "1.000E+15". The check also keeps the table lookups below within bounds.
    if (magnitude >= 1e15 || magnitude < 1e-12) {
        AppendAscii(target, FormatC(mode == 5 || mode == 6 ? "%.15G" : "%5.3E", value));
    } else {
        const int n = EngineeringExponent(magnitude);
        AppendAscii(target, ScaledText(value / PowerOfThousand(n), mode, digits));
        AppendSuffix(target, n, mode);
    }
    if (CrtDecimalPoint.Length() == 1 && !DecimalSeparator.IsEmpty())
        ReplaceCharByText(target, CrtDecimalPoint[0], DecimalSeparator);
}

// Zero returns before the separator is swapped in, so the separator is written directly here. Mode
// 2 gives " 0.00 ", whose last blank stands in the prefix letter's place.
void ZahlFormatObj::AppendZero(ZTPStr& target, int mode, int digits) const {
    const wchar_t* point = DecimalSeparator.IsEmpty() ? L"." : DecimalSeparator.c_str();
    switch (mode) {
    case 0:
    case 2:
    case 7:
        target = L" 0";
        if (digits > 1) {
            target.Append(point);
            for (int i = 1; i < digits; ++i) target.AppendChar(L'0');
        }
        target.AppendChar(L' ');
        break;
    case 3:
        target = L"0";
        break;
    case 4:
        target = L"0";
        target.Append(point);
        target.Append(L"00");
        break;
    default:
        target = L" 0";
        target.Append(point);
        target.AppendChar(L'0');
        break;
    }
}

// --- reading ---

unsigned ZahlFormatObj::ReadDigits(const wchar_t* text, unsigned& pos, int& error) {
    unsigned value = 0;
    for (int n = 0; IsDigit(text[pos]); ++n, ++pos) {
        // Nine digits fit a 32-bit unsigned. A tenth sets the error and leaves pos on it, with the
        // first nine as the value. The error is not cleared here, so callers must have set it to
        // 0.
        if (n == 9) {
            error = ErrInvalid;
            break;
        }
        value = value * 10 + static_cast<unsigned>(text[pos] - L'0');
    }
    return value;
}

double ZahlFormatObj::ReadDecimal(const wchar_t* text, unsigned& pos, int& error) const {
    error = 0;
    if (!text) {
        error = ErrInvalid;
        return 0.0;
    }
    while (text[pos] == L' ' || text[pos] == L'+') ++pos;
    const bool negative = text[pos] == L'-';
    if (negative) ++pos;
    const double sign = negative ? -1.0 : 1.0;

    const unsigned integerStart = pos;
    double value = ReadDigits(text, pos, error);
    if (error) return sign * value;
    const unsigned integerDigits = pos - integerStart;
    const wchar_t decimalPoint = DecimalSeparator[0];
    const bool hasPoint = decimalPoint != 0 && text[pos] == decimalPoint;
    if (integerDigits == 0 && !hasPoint) {
        error = ErrInvalid;
        return 0.0;
    }
    // Significant places before the point, or minus the zeros right behind it.
    unsigned leadingZeros = 0;
    // "00123" gives 3 and "0.00047" gives -3 further down; ReadExponent needs this estimate of the
    // size for its overflow check.
    while (leadingZeros < integerDigits && text[integerStart + leadingZeros] == L'0')
        ++leadingZeros;
    int significant = static_cast<int>(integerDigits - leadingZeros);

    if (hasPoint) {
        ++pos;
        const unsigned fractionStart = pos;
        const unsigned fraction = ReadDigits(text, pos, error);
        const unsigned fractionDigits = pos - fractionStart;
        // "2.05" is 2 + 5 / 10^2. ReadDigits stops after nine digits, which keeps the power within
        // its table even when it reports an error.
        value += fraction / SmallPowerOfTen(fractionDigits);
        if (error) return sign * value;
        if (significant == 0) {
            unsigned zeros = 0;
            while (zeros < fractionDigits && text[fractionStart + zeros] == L'0') ++zeros;
            significant = -static_cast<int>(zeros);
        }
    }
    value *= sign;

    // In "5 m" the flag makes the m a prefix, giving 0.005. Without it ApplyUnit takes the blank
    // as factor 1 and the m is skipped below as a unit word, giving 5.
    if (BlankBeforeUnit && text[pos] == L' ') ++pos;
    if (text[pos] == L'e' || text[pos] == L'E') {
        value = ReadExponent(text, pos, error, value, significant);
        // After an overflow reading goes on, so that pos still moves behind the unit word.
        if (error == ErrInvalid) return value;
    } else {
        ApplyUnit(text, pos, value);
    }

    // A unit word such as V or Hz, or A/m, belongs to the number.
    if (text[pos] != 0) {
        // The letter loop would stop at the slash, and ReadFraction could then take it for a
        // fraction bar.
        if (CompareNoCaseN(text + pos, L"A/m", 3) == 0)
            pos += 3;
        else
            while (IsAsciiLetter(text[pos]) || text[pos] == L' ') ++pos;
    }
    return value;
}

double ZahlFormatObj::ReadExponent(const wchar_t* text, unsigned& pos, int& error, double value,
                                   int significant) const {
    ++pos;
    if (text[pos] == L' ' || text[pos] == L'+') ++pos;
    const bool negative = text[pos] == L'-';
    if (negative) ++pos;
    const unsigned start = pos;
    const unsigned digits = ReadDigits(text, pos, error);
    if (error) return value;
    if (pos == start) {
        error = ErrInvalid;
        return 0.0;
    }
    const long long e = negative ? -static_cast<long long>(digits) : digits;
    // The sum approximates the decimal exponent of the result: "1E299" gives 300 and is refused,
    // "0.001E301" gives 299 and passes. Since significant is at least -9, e stays at 308 or less
    // and 10^e is finite.
    if (std::llabs(significant + e) >= 300 || significant > 9) {
        error = ErrOverflow;
        return value;
    }
    return value * std::pow(10.0, static_cast<double>(e));
}

// Case matters for m and M. Any other character leaves value and pos alone, so in "3nF" the n
// scales and the F is left to the caller.
void ZahlFormatObj::ApplyUnit(const wchar_t* text, unsigned& pos, double& value) {
    double factor = 1.0;
    switch (text[pos]) {
    case L' ': break;
    case L'%':
    case L'c': factor = 0.01; break;
    case L'd': factor = 0.1; break;
    case L'm': factor = 0.001; break;
    case L'u':
    case 0x00B5: factor = 1e-6; break;
    case L'n': factor = 1e-9; break;
    case L'p': factor = 1e-12; break;
    case L'K':
    case L'k': factor = 1e3; break;
    case L'M': factor = 1e6; break;
    case L'G': factor = 1e9; break;
    case L'T': factor = 1e12; break;
    case 0x00B0: factor = 0.017453292519943295; break;  // degrees to radians
    default: return;
    }
    value *= factor;
    ++pos;
}

bool ZahlFormatObj::ReadFraction(const wchar_t* text, unsigned& pos, int& error,
                                 FractionRec& fraction) const {
    fraction = FractionRec();
    const double whole = ReadDecimal(text, pos, error);
    fraction.Numerator = whole;
    if (error) return false;

    const unsigned behindWhole = pos;
    while (text[pos] == L' ') ++pos;
    const wchar_t decimalPoint = DecimalSeparator[0];
    // A plain "1/2" ends here with 1 read and pos on the slash. A sign ends it too, so "2 -1" is
    // not joined into one number.
    if (!IsDigit(text[pos]) && !(decimalPoint != 0 && text[pos] == decimalPoint)) {
        pos = behindWhole;
        return true;
    }
    const double numerator = ReadDecimal(text, pos, error);
    while (text[pos] == L' ') ++pos;
    if (error || (text[pos] != L'/' && text[pos] != L'\\')) {
        pos = behindWhole;
        return true;
    }
    ++pos;
    while (text[pos] == L' ') ++pos;
    const double denominator = ReadDecimal(text, pos, error);
    if (error || denominator == 0.0) {
        error = ErrInvalid;
        pos = behindWhole;
        return false;
    }
    fraction.Mixed = true;
    fraction.Denominator = denominator;
    // "2 1/2" becomes 5/2. For a negative whole number the numerator is subtracted, so "-2 1/2"
    // becomes -5/2 and not -3/2.
    if (whole > 0)
        fraction.Numerator = whole * denominator + numerator;
    else if (whole < 0)
        fraction.Numerator = whole * denominator - numerator;
    else
        fraction.Numerator = numerator;
    return true;
}

double ZahlFormatObj::ReadNumber(const wchar_t* text, unsigned& pos, int& error) const {
    FractionRec fraction;
    ReadFraction(text, pos, error, fraction);
    return fraction.Value();
}

double ZahlFormatObj::TextToValue(const wchar_t* text) const {
    unsigned pos = 0;
    int error = 0;
    const double value = ReadNumber(text, pos, error);
    return error == ErrOverflow ? 0.0 : value;
}

// --- fractions ---

bool ZahlFormatObj::CombineFractions(const FractionRec& a, const FractionRec& b,
                                     FractionRec& result, wchar_t op) {
    // 1/2 divided by 3/4 gives 4/6 before reduction. The division reads b.Numerator after
    // result.Numerator is written, so result must not be the same object as b.
    result.Mixed = a.Mixed;
    if (op == L'*') {
        result.Numerator = a.Numerator * b.Numerator;
        result.Denominator = a.Denominator * std::fabs(b.Denominator);
    } else {
        result.Numerator = a.Numerator * b.Denominator;
        result.Denominator = a.Denominator * std::fabs(b.Numerator);
    }
    ReduceFraction(result);
    return true;
}

// --- file notation ---

void ZahlFormatObj::FromFileNotation(ZTPStr& text) const {
    // The converter is built from the current fields on each call, so a changed notation applies
    // at once.
    FileNotation(ListSeparator, DecimalSeparator, LeadingZero).FromFile(text);
}

void ZahlFormatObj::ToFileNotation(ZTPStr& text) const {
    FileNotation(ListSeparator, DecimalSeparator, LeadingZero).ToFile(text);
}
