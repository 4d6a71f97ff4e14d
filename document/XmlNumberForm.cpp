#include "document/XmlNumberForm.h"

#include "document/DiagDataObj.h"
#include "document/XmlValueForms.h"
#include "expr/ZahlFormatObj.h"

#include <cstdint>
#include <cstring>

namespace {

// The texts of recently written values. A large document repeats a few values (defaults,
// ranges) thousands of times, and formatting a number costs more than writing it. The text
// depends on the value and on the C library's decimal point only.
class RecentNumbers {
public:
    const ZTPStr& Text(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        const wchar_t point = CrtDecimalPoint.Length() == 1 ? CrtDecimalPoint[0] : 0;
        Entry& entry = entries_[(bits ^ bits >> 29 ^ bits >> 47) % Size];
        if (!entry.used || entry.bits != bits || entry.point != point) {
            FormatXmlNumber(entry.text, value);
            entry.bits = bits;
            entry.point = point;
            entry.used = true;
        }
        return entry.text;
    }

private:
    static constexpr std::size_t Size = 61;
    struct Entry {
        std::uint64_t bits = 0;
        wchar_t point = 0;
        bool used = false;
        ZTPStr text;
    };
    Entry entries_[Size];
};

}  // namespace

void FormatXmlNumber(ZTPStr& text, double value) {
    ZahlFormatObj notation(DefaultNumListFormat);
    notation.FormatValue(text, value, 0);
}

QMXmlNode* AppendXmlNumber(QMXmlNode& parent, const wchar_t* name, double value) {
    thread_local RecentNumbers recent;
    return AppendXmlText(parent, name, recent.Text(value));
}

double XmlElementNumber(const QMXmlNode& element) {
    return DiagDataObj::FileTextToValue(XmlElementText(element), false);
}
