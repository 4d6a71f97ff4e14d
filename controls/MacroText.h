#pragma once

// The text of a recorded insertion ("CMD_EDITINSERT") as a macro carries it. Inserted text may
// hold characters that XML 1.0 cannot hold at all, not even as references: control characters
// (the editor's format codes among them), lone surrogates, U+FFFE and U+FFFF. A text holding
// one is written escaped and its element carries the attribute "escaped" = "1"; every other
// text is written as it is, so that macro files without such characters look and read as they
// always did.
//
// The escape is the one of XmlEscapedText.

#include "document/QMXmlNode.h"
#include "document/XmlEscapedText.h"

#include <cstddef>
#include <string>
#include <string_view>

class MacroText {
public:
    static constexpr wchar_t EscapeMark = XmlEscapedText::EscapeMark;
    static const wchar_t* const MarkerName;

    // Whether a text holding c has to be escaped.
    static bool NeedsEscape(wchar_t c);
    // The text as an escaped text carries it.
    static std::wstring Escape(std::wstring_view text);
    // False at the first damaged escape, whose place in `escaped` goes to `errorAt`; `text`
    // then holds what was read before it.
    static bool Unescape(std::wstring_view escaped, std::wstring& text, std::size_t& errorAt);

    // Gives the command its text child holding `text`, escaped and marked where needed.
    static void Set(QMXmlNode& command, std::wstring_view text);
    // Appends one character to the command's text (the text child is made when missing).
    static void Append(QMXmlNode& command, wchar_t c);

    enum class Read { Text, NoText, Damaged };
    // The command's text: its first child when that is a text, unescaped when the command is
    // marked. NoText leaves `text` empty; Damaged tells where in the child's content the
    // damaged escape starts.
    static Read Get(const QMXmlNode& command, std::wstring& text, std::size_t* errorAt = nullptr);

    // Whether the command carries the marker with a value other than 0.
    static bool IsMarked(const QMXmlNode& command);
};
