#include "controls/MacroText.h"

#include "controls/MyMacroRecorder.h"
#include "document/QMXmlWriter.h"

#include <algorithm>
#include <cstdint>

const wchar_t* const MacroText::MarkerName = L"escaped";

namespace {

constexpr std::uint32_t LastCharacter = 0x10FFFF;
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
    do {
        reversed[count++] = digits[code & 0xF];
        code >>= 4;
    } while (code != 0 && count < MaxDigits);
    out += MacroText::EscapeMark;
    while (count > 0)
        out += reversed[--count];
    out += L';';
}

QMXmlNode* TextChild(const QMXmlNode& command)
{
    QMXmlNode* child = command.GetChildren();
    return child && child->GetType() == QMXmlTextNode ? child : nullptr;
}

void SetMarker(QMXmlNode& command, bool marked)
{
    QMXmlProperty* marker =
        MyMacroRecorder::FindAttribute(command.GetProperties(), MacroText::MarkerName);
    if (marker)
        marker->SetValue(marked ? L"1" : L"0");
    else if (marked)
        command.AddProperty(MacroText::MarkerName, L"1");
}

} // namespace

bool MacroText::NeedsEscape(wchar_t c)
{
    const auto code = static_cast<std::uint32_t>(c);
    // Codes beyond the last character are no characters at all; the writer leaves them out.
    return code != 0 && code <= LastCharacter && !QMXmlWriter::IsXmlChar(code);
}

std::wstring MacroText::Escape(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        if (c == EscapeMark || NeedsEscape(c))
            AppendEscape(out, static_cast<std::uint32_t>(c));
        else
            out += c;
    }
    return out;
}

bool MacroText::Unescape(std::wstring_view escaped, std::wstring& text, std::size_t& errorAt)
{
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
        if (digits == 0 || at >= escaped.size() || escaped[at] != L';' || code == 0 ||
            code > LastCharacter) {
            errorAt = i;
            return false;
        }
        text += static_cast<wchar_t>(code);
        i = at;
    }
    return true;
}

void MacroText::Set(QMXmlNode& command, std::wstring_view text)
{
    const bool marked = std::any_of(text.begin(), text.end(), NeedsEscape);
    const std::wstring content = marked ? Escape(text) : std::wstring(text);
    if (QMXmlNode* child = TextChild(command))
        child->SetContent(content.c_str());
    else
        new QMXmlNode(&command, QMXmlTextNode, L"text", content.c_str());
    SetMarker(command, marked);
}

void MacroText::Append(QMXmlNode& command, wchar_t c)
{
    QMXmlNode* child = TextChild(command);
    if (!child)
        child = new QMXmlNode(&command, QMXmlTextNode, L"text");
    const bool marked = IsMarked(command);
    if (!marked && NeedsEscape(c)) {
        std::wstring text(child->GetContent().c_str());
        text += c;
        Set(command, text);
        return;
    }
    std::wstring content(child->GetContent().c_str());
    if (marked)
        content += Escape(std::wstring_view(&c, 1));
    else
        content += c;
    child->SetContent(content.c_str());
}

MacroText::Read MacroText::Get(const QMXmlNode& command, std::wstring& text, std::size_t* errorAt)
{
    text.clear();
    const QMXmlNode* child = TextChild(command);
    if (!child)
        return Read::NoText;
    const std::wstring_view raw(child->GetContent().c_str());
    if (!IsMarked(command)) {
        text.assign(raw);
        return Read::Text;
    }
    std::size_t at = 0;
    if (Unescape(raw, text, at))
        return Read::Text;
    text.clear();
    if (errorAt)
        *errorAt = at;
    return Read::Damaged;
}

bool MacroText::IsMarked(const QMXmlNode& command)
{
    int value = 0;
    return MyMacroRecorder::GetIntAttribute(command.GetProperties(), MarkerName, value) &&
           value != 0;
}
