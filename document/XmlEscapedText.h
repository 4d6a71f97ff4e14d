#pragma once

// Texts that may hold characters XML 1.0 cannot hold at all, not even as references: control
// characters, lone surrogates (among them the stand-ins for a file name's bytes that are not
// UTF-8), U+FFFE and U+FFFF. Such a text is written escaped and its element carries the
// attribute "escaped" = "1"; every other text is written as it is, so that files without such
// characters look and read as they always did.
//
// In an escaped text a backslash starts an escape: the character's code in hexadecimal (one
// to six digits) ended by a semicolon, "\1B;" for U+001B. The backslash itself is "\5C;".
// Nothing else in an escaped text changes.

#include "document/QMXmlNode.h"

#include <cstddef>
#include <string>
#include <string_view>

class XmlEscapedText {
public:
    static constexpr wchar_t EscapeMark = L'\\';
    static const wchar_t* const MarkerName;

    // Whether a text holding c has to be escaped.
    static bool NeedsEscape(wchar_t c);
    static bool NeedsEscape(std::wstring_view text);
    // The text as an escaped text carries it.
    static std::wstring Escape(std::wstring_view text);
    // False at the first damaged escape, whose place in `escaped` goes to `errorAt`; `text`
    // then holds what was read before it.
    static bool Unescape(std::wstring_view escaped, std::wstring& text, std::size_t& errorAt);

    // A text element under `parent`, escaped and marked when the text needs it.
    static QMXmlNode* Append(QMXmlNode& parent, const wchar_t* name, std::wstring_view text);
    // The element's text, unescaped when the element is marked; false (text empty) when a
    // marked text holds a damaged escape.
    static bool Read(const QMXmlNode& element, std::wstring& text);
};
