/*
 * Composes result texts and edits expressions without touching a window. Numbers go through
 * AppendValue, and a call picks one display mode for them at its start. An imaginary part of
 * exactly 0 decides that a value is shown as real.
 */
#include "app/SingleValueResult.h"

#include <algorithm>

namespace {

int FieldMode(int numberFormat) { return numberFormat ? 1 : 3; }

void AppendValue(const ZahlFormatObj& notation, ZTPStr& target, double value, int mode) {
    ZTPStr number;
    notation.FormatValue(number, value, mode);
    target.Append(number);
}

}  // namespace

void FormatSingleValueResult(const ZahlFormatObj& notation, int numberFormat, double re, double im,
                             double x, bool table, const ZTPStr& name, const ZTPStr& term,
                             ZTPStr& realText, ZTPStr& imagText, ZTPStr& line) {
    const int mode = table ? numberFormat : FieldMode(numberFormat);
    realText = L"";
    if (im != 0) realText.Append(L"Real: ");
    AppendValue(notation, realText, re, mode);

    // Unlike realText and imagText, line is not cleared, so text the caller put there stays in
    // front.
    line.Append(name.Length() ? name : term);
    line.Append(L"(x = ");
    AppendValue(notation, line, x, mode);
    line.Append(L") = ");
    AppendValue(notation, line, re, mode);

    imagText = L"";
    if (im == 0) return;
    // A negative number brings its own sign: with re 2, an im of 3 reads 2+3*j and an im of -3
    // reads 2-3*j.
    if (im > 0) line.Append(L"+");
    AppendValue(notation, line, im, mode);
    line.Append(L"*j");
    imagText.Append(L"Imag: ");
    AppendValue(notation, imagText, im, mode);
}

ZTPStr HoverValueText(const ZahlFormatObj& notation, int numberFormat, std::complex<double> value,
                      const wchar_t* prefix, const wchar_t* realLabel, const wchar_t* imagLabel) {
    const int mode = FieldMode(numberFormat);
    const bool complex = value.imag() != 0;
    ZTPStr text(prefix);
    if (complex) text.Append(realLabel);
    AppendValue(notation, text, value.real(), mode);
    if (!complex) return text;
    text.Append(notation.ListSeparator);
    text.Append(imagLabel);
    AppendValue(notation, text, value.imag(), mode);
    return text;
}

std::wstring KeypadInsert(const std::wstring& expression, int& point, const std::wstring& label) {
    const int length = static_cast<int>(expression.size());
    // For "sin" a point of 9 is pulled back to 3; typing "(" then gives "sin(" and a point of 4.
    point = std::clamp(point, 0, length);
    std::wstring result = expression.substr(0, static_cast<size_t>(point)) + label +
                          expression.substr(static_cast<size_t>(point));
    point += static_cast<int>(label.size());
    return result;
}

bool AppendToExpression(std::wstring& expression, const std::wstring& text, int selStart, int selEnd,
                        long& from, long& to) {
    const size_t n = expression.size();
    // With 250 characters present, 4 more are accepted and 5 are refused, leaving from and to
    // untouched.
    if (n + text.size() >= SingleValueExpressionLimit) return false;
    expression += text;
    // selStart and selEnd count within the added text: behind 3 old characters, a selStart of 1
    // becomes 4.
    from = static_cast<long>(n) + selStart;
    to = static_cast<long>(n) + selEnd;
    return true;
}
