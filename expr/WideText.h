#pragma once
// Helpers on NUL-terminated wide texts that go with ZTPStr: lines, case, search, 8-bit
// conversion and decimal numbers.

#include "expr/FastString.h"
#include "platform/Utf8.h"

#include <string>

// Lines end at CR, LF or CR LF. An empty text has one line; a final line end opens an empty
// line that CountLines counts but GetLine does not return.
unsigned CountLines(const wchar_t* text);
bool GetLine(const wchar_t* text, ZTPStr& target, unsigned n);

// 0 when equal after upper-casing, else 1 (no ordering).
int CompareNoCase(const wchar_t* a, const wchar_t* b);
int CompareNoCaseN(const wchar_t* a, const wchar_t* b, unsigned n);

void MakeLower(wchar_t* text);
void MakeUpper(wchar_t* text);

// First occurrence of c among the first n characters (stops at NUL), or null.
const wchar_t* FindChar(const wchar_t* text, unsigned n, wchar_t c);

// 8-bit texts are Windows-1252 whatever the process locale; the first micro sign of a text
// becomes "u" on the way in either direction.
ZTPStr MultiByteToWide(const char* text);
// Writes at most length + 1 bytes to target (NUL included); returns the byte count without NUL.
unsigned WideToMultiByte(const wchar_t* text, char* target);
std::string WideToMultiByte(const wchar_t* text);

// UTF-8 for file names and XML; code points beyond U+10FFFF and surrogates become U+FFFD
// (AppendUtf8 is in platform/Utf8.h).
std::string WideToUtf8(const wchar_t* text);

void AppendUnsigned(ZTPStr& s, unsigned long value);
void AppendInt(ZTPStr& s, int value);
