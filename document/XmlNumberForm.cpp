#include "document/XmlNumberForm.h"

#include "document/DiagDataObj.h"
#include "document/XmlValueForms.h"
#include "expr/ZahlFormatObj.h"

QMXmlNode* AppendXmlNumber(QMXmlNode& parent, const wchar_t* name, double value) {
    ZahlFormatObj notation(DefaultNumListFormat);
    ZTPStr text;
    notation.FormatValue(text, value, 0);
    return AppendXmlText(parent, name, text);
}

double XmlElementNumber(const QMXmlNode& element) {
    return DiagDataObj::FileTextToValue(XmlElementText(element), false);
}
