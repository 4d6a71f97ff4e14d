/*
 * Turns legend settings and plot labels into XML child elements and back. The writers test field
 * by field against an optional reference, and a null reference makes each test succeed, so
 * everything is written. WriteLabelsXml pairs the two label lists by position and lets WriteLabel
 * fill one numbered element per label. ReadLabelXml takes such an element, finds the label by its
 * number and overwrites just the fields that have a child.
 */
#include "document/LabelsXml.h"

#include "document/XmlNumberForm.h"
#include "document/XmlValueForms.h"

#include <cwchar>
#include <iterator>

namespace {

// False for equal values, and also when either value is NaN, because both comparisons then fail.
bool Differ(double a, double b) { return a < b || a > b; }

// Works on a copy, so the label itself keeps its plain text; ReadLabelXml undoes the escaping.
ZTPStr Escaped(const ZTPStr& text) {
    ZTPStr copy(text);
    EscapeXmlText(copy);
    return copy;
}

void WriteLabel(const LabelObj& label, QMXmlNode& element, const LabelObj* r) {
    const ZTPStr text = Escaped(label.Text);
    if (!r || !(Escaped(r->Text) == text)) AppendXmlText(element, L"Label", text);
    if (!r || FontsDiffer(r->Font, label.Font)) WriteFontXml(element, label.Font);
    if (!r || r->Flags != label.Flags) AppendXmlInt(element, L"Flags", label.Flags);
    if (!r || Differ(r->XPos, label.XPos)) AppendXmlNumber(element, L"XPos", label.XPos);
    if (!r || Differ(r->YPos, label.YPos)) AppendXmlNumber(element, L"YPos", label.YPos);
    if (!r || r->XOffs != label.XOffs) AppendXmlInt(element, L"XOffs", label.XOffs);
    if (!r || r->YOffs != label.YOffs) AppendXmlInt(element, L"YOffs", label.YOffs);
}

}  // namespace

bool FontsDiffer(const FontRec& a, const FontRec& b) {
    return std::wcscmp(a.FaceName, b.FaceName) != 0 || a.Size != b.Size || a.Style != b.Style ||
           a.Color != b.Color;
}

void WriteLegendXml(const DiagDataBaseObj& settings, QMXmlNode& parent,
                    const DiagDataBaseObj* reference) {
    const DiagDataBaseObj* r = reference;
    if (!r || FontsDiffer(r->FontLegend, settings.FontLegend))
        WriteFontXml(parent, settings.FontLegend, L"FontLegend");
    if (!r || r->LegendFrame != settings.LegendFrame)
        AppendXmlInt(parent, L"LegendFrame", settings.LegendFrame);
    if (!r || r->LegX != settings.LegX) AppendXmlInt(parent, L"LegX", settings.LegX);
    if (!r || r->LegY != settings.LegY) AppendXmlInt(parent, L"LegY", settings.LegY);
}

// Children with other names are passed over, so the element may hold further settings beside the
// legend's.
void ReadLegendXml(DiagDataBaseObj& settings, const QMXmlNode& element) {
    for (const QMXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const ZTPStr& name = child->GetName();
        if (name == L"FontLegend")
            ReadFontXml(settings.FontLegend, *child);
        else if (name == L"LegendFrame")
            settings.LegendFrame = XmlElementInt(*child);
        else if (name == L"LegX")
            settings.LegX = XmlElementInt(*child);
        else if (name == L"LegY")
            settings.LegY = XmlElementInt(*child);
    }
}

void WriteLabelsXml(const LabelArrObj& labels, QMXmlNode& parent, const LabelArrObj* reference) {
    if (reference && reference->Count() != labels.Count()) reference = nullptr;
    // Without a reference this start value only gives r its type; it is neither read nor advanced.
    auto r = reference ? reference->begin() : labels.end();
    long long position = 0;
    for (const LabelObj& label : labels) {
        auto element = std::make_unique<QMXmlNode>(QMXmlElementNode, NumberedName(L"Label", ++position));
        WriteLabel(label, *element, reference ? &*r : nullptr);
        // An element without children is freed here, but its number stays used: if only the third
        // label changed, the single element written is "Label3", which leads the reader to the
        // right label.
        if (element->GetChildren()) parent.AddChild(element.release());
        if (reference) ++r;
    }
}

bool ReadLabelXml(LabelArrObj& labels, const QMXmlNode& element, long long n,
                  XmlReadContext& context) {
    // Element numbers count from 1 and list positions from 0, so n = 3 selects position 2.
    if (!context.SelectNumbered(labels, n - 1)) return false;
    LabelObj& label = labels.Current();
    for (const QMXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const ZTPStr& name = child->GetName();
        if (name == L"Label") {
            label.Text = XmlElementText(*child);
            UnescapeXmlText(label.Text);
        } else if (name == L"Font") {
            ReadFontXml(label.Font, *child);
        } else if (name == L"Flags") {
            label.Flags = XmlElementInt(*child);
        } else if (name == L"XOffs") {
            label.XOffs = XmlElementInt(*child);
        } else if (name == L"YOffs") {
            label.YOffs = XmlElementInt(*child);
        } else if (name == L"XPos") {
            label.XPos = XmlElementNumber(*child);
        } else if (name == L"YPos") {
            label.YPos = XmlElementNumber(*child);
        }
    }
    return true;
}
