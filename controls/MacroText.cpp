/*
 * Stores a command's text in its first child and, in an attribute, whether that text is escaped.
 * The two must agree: Set writes both together, Append keeps to the form already in use or
 * switches through Set, and Get reads the marker to decide whether to unescape. The escape itself
 * is left to XmlEscapedText.
 */
#include "controls/MacroText.h"

#include "controls/MyMacroRecorder.h"
#include "document/XmlEscapedText.h"

#include <algorithm>
#include <cstdint>

const wchar_t* const MacroText::MarkerName = XmlEscapedText::MarkerName;

namespace {

// Null when the command has no children or its first child is not a text.
QMXmlNode* TextChild(const QMXmlNode& command)
{
    QMXmlNode* child = command.GetChildren();
    return child && child->GetType() == QMXmlTextNode ? child : nullptr;
}

// A marker already present is set to 0 rather than removed, and IsMarked treats that like a
// missing one. An unmarked command gains no attribute.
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
    return XmlEscapedText::NeedsEscape(c);
}

std::wstring MacroText::Escape(std::wstring_view text)
{
    return XmlEscapedText::Escape(text);
}

bool MacroText::Unescape(std::wstring_view escaped, std::wstring& text, std::size_t& errorAt)
{
    return XmlEscapedText::Unescape(escaped, text, errorAt);
}

void MacroText::Set(QMXmlNode& command, std::wstring_view text)
{
    const bool marked = std::any_of(text.begin(), text.end(), NeedsEscape);
    const std::wstring content = marked ? Escape(text) : std::wstring(text);
    // An existing child is reused, so setting a text twice does not leave two text children.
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
    // The marker covers the whole text, so the first character that needs escaping forces the
    // plain text before it to be encoded again, which Set does.
    if (!marked && NeedsEscape(c)) {
        std::wstring text(child->GetContent().c_str());
        text += c;
        Set(command, text);
        return;
    }
    std::wstring content(child->GetContent().c_str());
    // In a marked text even ordinary characters go through Escape, because Get unescapes the
    // entire content.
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
    // Unescape leaves the part before the damage in text; it is cleared so that no caller inserts
    // half a text.
    text.clear();
    if (errorAt)
        *errorAt = at;
    return Read::Damaged;
}

bool MacroText::IsMarked(const QMXmlNode& command)
{
    // A marker that is missing or not a valid number counts as unmarked.
    int value = 0;
    return MyMacroRecorder::GetIntAttribute(command.GetProperties(), MarkerName, value) &&
           value != 0;
}
