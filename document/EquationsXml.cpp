/*
 * Converts one equations window between its object and the child elements of a document node.
 * Writer and reader share only the element names, so a name changed in one must change in the
 * other. The equation text is escaped on the way out and unescaped on the way in.
 */
#include "document/EquationsXml.h"

#include "document/XmlValueForms.h"
#include "expr/WideText.h"

void WriteEquationsXml(const EquationsObj& equations, QMXmlNode& element) {
    AppendXmlInt(element, L"WinXPos", equations.WinXPos);
    AppendXmlInt(element, L"WinYPos", equations.WinYPos);
    AppendXmlInt(element, L"WinWidth", equations.WinWidth);
    AppendXmlInt(element, L"WinHeight", equations.WinHeight);
    WriteFontXml(element, equations.Font);
    AppendXmlInt(element, L"Options", equations.Options);
    AppendXmlInt(element, L"ScrollPosX", equations.ScrollPosX);
    AppendXmlInt(element, L"ScrollPosY", equations.ScrollPosY);
    AppendXmlUnsigned(element, L"SelStart", static_cast<uint32_t>(equations.SelStart));
    AppendXmlUnsigned(element, L"SelEnd", static_cast<uint32_t>(equations.SelEnd));
    // The reader has no branch for this count: lines come back from the text itself, so a wrong
    // count in a file does no harm.
    AppendXmlInt(element, L"Lines", static_cast<int32_t>(CountLines(equations.Equations)));
    // Escaping works in place, so it gets a copy and the window's own text stays as it is.
    ZTPStr text(equations.Equations);
    EscapeXmlText(text);
    AppendXmlText(element, L"Equations", text);
}

// Children may come in any order. An absent one leaves its field at the value it had, and an
// unknown name is passed over.
void ReadEquationsXml(EquationsObj& equations, const QMXmlNode& element) {
    for (const QMXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const ZTPStr& name = child->GetName();
        if (name == L"WinXPos")
            equations.WinXPos = XmlElementInt(*child);
        else if (name == L"WinYPos")
            equations.WinYPos = XmlElementInt(*child);
        else if (name == L"WinWidth")
            equations.WinWidth = XmlElementInt(*child);
        else if (name == L"WinHeight")
            equations.WinHeight = XmlElementInt(*child);
        else if (name == L"Options")
            equations.Options = XmlElementInt(*child);
        else if (name == L"ScrollPosX")
            equations.ScrollPosX = XmlElementInt(*child);
        else if (name == L"ScrollPosY")
            equations.ScrollPosY = XmlElementInt(*child);
        else if (name == L"SelStart")
            equations.SelStart = XmlElementInt(*child);
        else if (name == L"SelEnd")
            equations.SelEnd = XmlElementInt(*child);
        else if (name == L"Font")
            ReadFontXml(equations.Font, *child);
        else if (name == L"Equations") {
            equations.Equations = XmlElementText(*child);
            UnescapeXmlText(equations.Equations);
        }
    }
}
