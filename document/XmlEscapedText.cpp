/*
 * Carries texts through XML when they hold characters it cannot represent. Append escapes such a
 * text and marks its element; Read runs Unescape only when it finds that mark, so escaping and
 * marking must stay together. An unmarked text passes through unchanged, backslashes included.
 */
#include "document/XmlEscapedText.h"

#include "document/QMXmlWriter.h"
#include "document/XmlValueForms.h"

#include <algorithm>
#include <cstdint>

const wchar_t* const XmlEscapedText::MarkerName = L"escaped";

namespace {

constexpr std::uint32_t LastCharacter = 0x10FFFF;
// Enough for LastCharacter, 10FFFF. It also bounds the buffer in AppendEscape and the digits
// Unescape accepts.
constexpr std::size_t MaxDigits = 6;

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

void AppendEscape(std::wstring& out, std::uint32_t code)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    wchar_t reversed[MaxDigits];
    std::size_t count = 0;
    // Digits come out lowest first, so they are buffered and written backwards: 0x1B yields B,
    // then 1, and \1B; is appended.
    do {
        reversed[count++] = digits[code & 0xF];
        code >>= 4;
    } while (code != 0 && count < MaxDigits);
    out += XmlEscapedText::EscapeMark;
    while (count > 0)
        out += reversed[--count];
    out += L';';
}

bool IsMarked(const QMXmlNode& element)
{
    for (QMXmlProperty* p = element.GetProperties(); p; p = p->GetNext())
        if (p->GetName() == XmlEscapedText::MarkerName)
            return ReadXmlNumber(p->GetValue()) != 0;
    return false;
}

} // namespace

bool XmlEscapedText::NeedsEscape(wchar_t c)
{
    // A zero code never asks for an escape, as Unescape refuses it.
    const auto code = static_cast<std::uint32_t>(c);
    // Codes beyond the last character are no characters at all; the writer leaves them out.
    return code != 0 && code <= LastCharacter && !QMXmlWriter::IsXmlChar(code);
}

bool XmlEscapedText::NeedsEscape(std::wstring_view text)
{
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return NeedsEscape(c); });
}

std::wstring XmlEscapedText::Escape(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        // The backslash is escaped although NeedsEscape does not ask for it: alone it leaves a
        // text plain, but inside an escaped text it would start an escape.
        if (c == EscapeMark || NeedsEscape(c))
            AppendEscape(out, static_cast<std::uint32_t>(c));
        else
            out += c;
    }
    return out;
}

bool XmlEscapedText::Unescape(std::wstring_view escaped, std::wstring& text, std::size_t& errorAt)
{
    // Emptied before reading, so escaped must not be a view of text itself.
    text.clear();
    text.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != EscapeMark) {
            text += escaped[i];
            continue;
        }
        std::uint32_t code = 0;
        std::size_t digits = 0;
        std::size_t at = i + 1;
        for (int digit; at < escaped.size() && digits < MaxDigits &&
                        (digit = HexDigit(escaped[at])) >= 0;
             ++at, ++digits)
            code = code * 16 + static_cast<std::uint32_t>(digit);
        // A seventh digit fails here, since it stands where the semicolon is due. The bounds test
        // has to come before escaped[at] is read.
        if (digits == 0 || at >= escaped.size() || escaped[at] != L';' || code == 0 ||
            code > LastCharacter) {
            errorAt = i;
            return false;
        }
        text += static_cast<wchar_t>(code);
        // Leaves i on the semicolon, which the loop's ++i steps over: for \1B; at index 0, i
        // becomes 3, then 4.
        i = at;
    }
    return true;
}

QMXmlNode* XmlEscapedText::Append(QMXmlNode& parent, const wchar_t* name, std::wstring_view text)
{
    if (!NeedsEscape(text)) {
        const std::wstring plain(text);
        return AppendXmlText(parent, name, plain.c_str());
    }
    QMXmlNode* element = AppendXmlText(parent, name, Escape(text).c_str());
    element->AddProperty(MarkerName, L"1");
    return element;
}

bool XmlEscapedText::Read(const QMXmlNode& element, std::wstring& text)
{
    const std::wstring_view raw(XmlElementText(element).c_str());
    if (!IsMarked(element)) {
        text.assign(raw);
        return true;
    }
    std::size_t at = 0;
    if (Unescape(raw, text, at))
        return true;
    text.clear();
    return false;
}
