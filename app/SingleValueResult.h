#pragma once
// The display-free rules of the single-value panel and of the hover value: the result texts of
// one computed value, the keypad's typing into the expression and the texts other windows hand
// to the expression field.

#include "expr/FastString.h"
#include "expr/ZahlFormatObj.h"

#include <complex>
#include <string>

// The panel's result texts. Numbers are written by notation in display mode numberFormat
// (table) or 1 / 3 (the panel's fields: exponent form when the user chose numbers with
// exponents, else compact). realText is "Real: " and re when im is not 0, else re alone;
// imagText is "Imag: " and im, or empty; line (appended to) reads name, or term when name is
// empty, then "(x = ", x, ") = ", re and for a complex value "+" (only before a positive im),
// im and "*j".
void FormatSingleValueResult(const ZahlFormatObj& notation, int numberFormat, double re, double im,
                             double x, bool table, const ZTPStr& name, const ZTPStr& term,
                             ZTPStr& realText, ZTPStr& imagText, ZTPStr& line);

// The hover tip of a value at x = 0: prefix, for a complex value realLabel, the real part, for
// a complex value the notation's list separator, imagLabel and the imaginary part (display
// mode 1 with exponents chosen, else 3). The labels come translated from the caller.
ZTPStr HoverValueText(const ZahlFormatObj& notation, int numberFormat, std::complex<double> value,
                      const wchar_t* prefix, const wchar_t* realLabel, const wchar_t* imagLabel);

// The expression after a keypad key typed label at point (clamped to the expression);
// point moves behind the label.
std::wstring KeypadInsert(const std::wstring& expression, int& point, const std::wstring& label);

// The longest expression a text handed in may produce is one character shorter than this.
constexpr std::size_t SingleValueExpressionLimit = 255;

// Appends text to expression unless the result would reach the limit; the selection to show
// then runs from selStart to selEnd behind the old end. False when nothing changed.
bool AppendToExpression(std::wstring& expression, const std::wstring& text, int selStart, int selEnd,
                        long& from, long& to);
