/*
 * Turns numbers, texts and fonts into elements of a QMXmlNode tree and reads them back. The
 * writers build on each other: a number becomes digits, the digits become the text node of a new
 * element, and a font becomes a group of four such elements. The readers go the other way, from an
 * element's first child to its text and from there to a number. Control characters are escaped and
 * unescaped by separate calls that the element functions do not make themselves.
 */
#include "document/XmlValueForms.h"

#include "expr/WideText.h"

#include <cwctype>

namespace {

// A number in decimal as the C library prints it, made by hand: a large file has numbers in
// nearly every element.
class DecimalDigits {
public:
    // Fills the buffer from its end, so the digits need no reversing: -120 stores the terminator,
    // then 0, 2, 1 and the minus.
    explicit DecimalDigits(long long number) {
        // Negating in unsigned arithmetic also works for the smallest long long, whose magnitude
        // has no signed counterpart.
        unsigned long long rest = number < 0 ? 0ull - static_cast<unsigned long long>(number)
                                             : static_cast<unsigned long long>(number);
        *--first_ = 0;
        // The body runs at least once, so that 0 gives "0" and not an empty text.
        do {
            *--first_ = static_cast<wchar_t>(L'0' + rest % 10);
            rest /= 10;
        } while (rest > 0);
        if (number < 0) *--first_ = L'-';
    }
    // Points into this object, so the text is valid only as long as the object lives.
    const wchar_t* Text() const { return first_; }
    unsigned Length() const { return static_cast<unsigned>(digits_ + Size - 1 - first_); }

private:
    // The longest text takes 21 entries: a sign, 19 digits and the terminator.
    static constexpr int Size = 24;
    wchar_t digits_[Size];
    wchar_t* first_ = digits_ + Size;
};

}  // namespace

int ParseTrailingNumber(const wchar_t* text) {
    if (!text) return 0;
    const wchar_t* end = text + std::wcslen(text);
    const wchar_t* start = end;
    while (start > text && start[-1] >= L'0' && start[-1] <= L'9') --start;
    uint32_t value = 0;
    for (const wchar_t* p = start; p < end; ++p) value = value * 10u + static_cast<uint32_t>(*p - L'0');
    return static_cast<int>(value);
}

unsigned EscapeXmlText(ZTPStr& text) {
    for (unsigned i = 0; i < text.Length(); ++i) {
        wchar_t c = text[i];
        // A tab (9) becomes 136. One character replaces one, so the length stays the same.
        if (c > 0 && c < 32) text.SetAt(i, static_cast<wchar_t>(c + 127));
    }
    return text.Length();
}

unsigned UnescapeXmlText(ZTPStr& text) {
    for (unsigned i = 0; i < text.Length(); ++i) {
        wchar_t c = text[i];
        if (c >= 128 && c <= 159) text.SetAt(i, static_cast<wchar_t>(c - 127));
    }
    return text.Length();
}

const ZTPStr& XmlElementText(const QMXmlNode& element) {
    // Static, so that the returned reference stays valid when there is no child.
    static const ZTPStr empty;
    const QMXmlNode* child = element.GetChildren();
    return child ? child->GetContent() : empty;
}

uint32_t ReadXmlNumber(const wchar_t* text) {
    if (!text) return 0;
    while (std::iswspace(static_cast<wint_t>(*text))) ++text;
    bool negative = *text == L'-';
    if (*text == L'-' || *text == L'+') ++text;
    uint32_t value = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) value = value * 10u + static_cast<uint32_t>(*text - L'0');
    // "-1" gives 4294967295 here, which XmlElementInt turns back into -1.
    return negative ? 0u - value : value;
}

QMXmlNode* AppendXmlGroup(QMXmlNode& parent, const wchar_t* name) {
    return new QMXmlNode(&parent, QMXmlElementNode, name);
}

QMXmlNode* AppendXmlText(QMXmlNode& parent, const wchar_t* name, const wchar_t* text) {
    QMXmlNode* element = AppendXmlGroup(parent, name);
    // The text goes into a child node because XmlElementText reads the first child, not the
    // element.
    if (text && *text) new QMXmlNode(element, QMXmlTextNode, L"text", text);
    return element;
}

QMXmlNode* AppendXmlInt(QMXmlNode& parent, const wchar_t* name, int32_t value) {
    DecimalDigits digits(value);
    return AppendXmlText(parent, name, digits.Text());
}

QMXmlNode* AppendXmlUnsigned(QMXmlNode& parent, const wchar_t* name, uint32_t value) {
    // Widening to long long keeps values above 2147483647 positive.
    DecimalDigits digits(value);
    return AppendXmlText(parent, name, digits.Text());
}

// ParseTrailingNumber reads the number back, provided that the name itself does not end in a digit
// and the number is not negative.
ZTPStr NumberedName(const wchar_t* name, long long number) {
    DecimalDigits digits(number);
    ZTPStr result(name);
    result.Append(digits.Text(), digits.Length());
    return result;
}

QMXmlNode* WriteFontXml(QMXmlNode& parent, const FontRec& font, const wchar_t* name) {
    QMXmlNode* element = AppendXmlGroup(parent, name);
    AppendXmlText(*element, L"Font", font.FaceName);
    AppendXmlInt(*element, L"Size", font.Size);
    AppendXmlInt(*element, L"Style", font.Style);
    AppendXmlUnsigned(*element, L"Color", font.Color);
    return element;
}

// Children are matched by name, so their order is free, unknown ones are passed over, and the last
// of several with the same name wins.
void ReadFontXml(FontRec& font, const QMXmlNode& element) {
    for (const QMXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const ZTPStr& name = child->GetName();
        if (name == L"Font")
            SetFixedText(font.FaceName, XmlElementText(*child));
        else if (name == L"Size")
            font.Size = ClampFontSize(XmlElementInt(*child));
        else if (name == L"Style")
            font.Style = XmlElementInt(*child);
        else if (name == L"Color")
            font.Color = XmlElementUnsigned(*child);
    }
}

// The first child is taken whatever its name; without children the font stays as it is.
void ReadCommandFontXml(const QMXmlNode& command, FontRec& font) {
    if (const QMXmlNode* first = command.GetChildren()) ReadFontXml(font, *first);
}
