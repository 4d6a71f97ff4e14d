/*
 * Converts a diagram's settings to XML elements and back, and hands legend, graphs and labels to
 * their own writers and readers. Writing goes through SettingsWriter, which decides for each value
 * whether it is needed beside a reference record. Reading goes child by child: a name selects the
 * field, and fields without a child keep their value, so the target should hold sensible values
 * beforehand. Plots and axes are read in nested steps, with element names of older files mapped
 * onto scale 0 of an axis.
 */
#include "document/DiagramXml.h"

#include "document/GraphXml.h"
#include "document/LabelsXml.h"
#include "document/XmlNumberForm.h"
#include "document/XmlValueForms.h"

#include <cwchar>

namespace {

// Unlike !=, this is false when either side is NaN, so a NaN is not reported as a change from the
// reference.
bool Differ(double a, double b) { return a < b || a > b; }

// Writes the elements of the reference rule: everything without a reference, else only the
// values that differ from it.
class SettingsWriter {
public:
    // With all set, the reference arguments are still passed but no longer decide anything.
    explicit SettingsWriter(bool all) : all_(all) {}

    void Int(QMXmlNode& parent, const wchar_t* name, int32_t value, int32_t reference) const {
        if (all_ || value != reference) AppendXmlInt(parent, name, value);
    }
    void Unsigned(QMXmlNode& parent, const wchar_t* name, uint32_t value, uint32_t reference) const {
        if (all_ || value != reference) AppendXmlUnsigned(parent, name, value);
    }
    void Text(QMXmlNode& parent, const wchar_t* name, const wchar_t* value,
              const wchar_t* reference) const {
        if (all_ || std::wcscmp(value, reference) != 0) AppendXmlText(parent, name, value);
    }
    void Number(QMXmlNode& parent, const wchar_t* name, double value, double reference) const {
        if (all_ || Differ(value, reference)) AppendXmlNumber(parent, name, value);
    }
    void Font(QMXmlNode& parent, const wchar_t* name, const FontRec& value,
              const FontRec& reference) const {
        if (all_ || FontsDiffer(value, reference)) WriteFontXml(parent, value, name);
    }

private:
    bool all_;
};

void WriteScale(const SettingsWriter& w, QMXmlNode& plot, const wchar_t* name, int k,
                const SkalRec& s, const SkalRec& r) {
    // The element is built outside the tree, because whether it is needed shows only after its
    // values were compared. If only Max of y scale 2 differs, "YAxis2" holds just "Max"; if
    // nothing differs, the element is freed here and the plot does not mention the scale.
    auto element = std::make_unique<QMXmlNode>(QMXmlElementNode, NumberedName(name, k));
    w.Text(*element, L"Unit", s.Unit, r.Unit);
    w.Number(*element, L"Min", s.Min, r.Min);
    w.Number(*element, L"Max", s.Max, r.Max);
    w.Unsigned(*element, L"Options", static_cast<uint32_t>(s.Options), static_cast<uint32_t>(r.Options));
    // AddChild gets the released pointer, so from here on the plot owns the element.
    if (element->GetChildren()) plot.AddChild(element.release());
}

void WritePlot(const SettingsWriter& w, QMXmlNode& parent, int i, const PlotRec& p, const PlotRec& r) {
    QMXmlNode* plot = AppendXmlGroup(parent, NumberedName(L"Plot", i));
    w.Int(*plot, L"Mode", p.Mode, r.Mode);
    w.Text(*plot, L"Title", p.Title, r.Title);
    w.Int(*plot, L"Conversion", p.Conversion, r.Conversion);
    w.Int(*plot, L"NumDigits", p.NumDigits, r.NumDigits);
    // Of the x axis only scale 0 is stored, while the y axis stores all its scales, numbered from
    // 0.
    WriteScale(w, *plot, L"XAxis", 0, p.XAxis.Skal[0], r.XAxis.Skal[0]);
    for (int k = 0; k < AxisRec::ScaleCount; ++k)
        WriteScale(w, *plot, L"YAxis", k, p.YAxis.Skal[k], r.YAxis.Skal[k]);
}

// The names written here must match those in ReadHi; a field added to one side only is lost when a
// file is written and read again.
void WriteHi(const SettingsWriter& w, QMXmlNode& parent, const HiParamRec& h, const HiParamRec& r) {
    QMXmlNode* hi = AppendXmlGroup(parent, L"Hi");
    w.Text(*hi, L"Label", h.Label, r.Label);
    w.Text(*hi, L"Unit", h.Unit, r.Unit);
    w.Number(*hi, L"Start", h.Start, r.Start);
    w.Number(*hi, L"End", h.End, r.End);
    w.Number(*hi, L"Step", h.Step, r.Step);
    w.Text(*hi, L"ParList", h.ParList, r.ParList);
    w.Int(*hi, L"Mode", h.Mode, r.Mode);
}

// Unknown names are passed over, and a missing child leaves its field as it was. The order of the
// children does not matter.
void ReadHi(HiParamRec& hi, const QMXmlNode& element) {
    for (const QMXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const ZTPStr& name = child->GetName();
        if (name == L"Label")
            SetFixedText(hi.Label, XmlElementText(*child));
        else if (name == L"Unit")
            SetFixedText(hi.Unit, XmlElementText(*child));
        else if (name == L"ParList")
            SetFixedText(hi.ParList, XmlElementText(*child));
        else if (name == L"Start")
            hi.Start = XmlElementNumber(*child);
        else if (name == L"End")
            hi.End = XmlElementNumber(*child);
        else if (name == L"Step")
            hi.Step = XmlElementNumber(*child);
        else if (name == L"Mode")
            hi.Mode = XmlElementInt(*child);
    }
}

void ReadScale(SkalRec& scale, const QMXmlNode& element) {
    for (const QMXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const ZTPStr& name = child->GetName();
        if (name == L"Unit")
            SetFixedText(scale.Unit, XmlElementText(*child));
        else if (name == L"Min")
            scale.Min = XmlElementNumber(*child);
        else if (name == L"Max")
            scale.Max = XmlElementNumber(*child);
        else if (name == L"Options")
            scale.Options = XmlElementInt(*child);
    }
}

void ReadAxis(AxisRec& axis, const QMXmlNode& element) {
    // The number at the end of the name picks the scale: "YAxis3" makes scale 3 current and fills
    // it. With a number outside 0 to 4 the current scale stays selected and receives the values,
    // so nothing is written out of range.
    const int k = ParseTrailingNumber(element.GetName());
    if (k >= 0 && k < AxisRec::ScaleCount) axis.Current = k;
    ReadScale(axis.CurrentScale(), element);
}

void SetLogarithmic(SkalRec& scale, bool on) {
    // Only the logarithmic bit changes; the other option bits of the scale survive.
    scale.Options = on ? scale.Options | SkalRec::Logarithmic : scale.Options & ~SkalRec::Logarithmic;
}

// Names of older files that address scale 0 of an axis directly; false for other names.
bool ReadOlderPlotChild(PlotRec& plot, const QMXmlNode& child) {
    const ZTPStr& name = child.GetName();
    if (name == L"DisplayMode") {
        // One number carried both the conversion and the y scaling here: 3 turns the logarithmic y
        // scale on, any other value turns it off.
        plot.Conversion = static_cast<uint8_t>(XmlElementUnsigned(child));
        plot.YAxis.Current = 0;
        SetLogarithmic(plot.YAxis.Skal[0], plot.Conversion == 3);
        return true;
    }
    // Newer names such as "XAxis0" also start with X or Y. They get past this test, match no field
    // name below and return false, so that ReadPlot can still treat them as axes.
    const bool x = name[0] == L'X';
    if (!(x || name[0] == L'Y')) return false;
    const wchar_t* field = static_cast<const wchar_t*>(name) + 1;
    AxisRec& axis = x ? plot.XAxis : plot.YAxis;
    SkalRec& scale = axis.Skal[0];
    // Only the x axis has a "Mode" child of this kind; the y axis got its scaling from
    // "DisplayMode". "YMode" therefore ends in the false branch.
    if (x && std::wcscmp(field, L"Mode") == 0)
        SetLogarithmic(scale, XmlElementInt(child) != 0);
    else if (std::wcscmp(field, L"Unit") == 0)
        SetFixedText(scale.Unit, XmlElementText(child));
    else if (std::wcscmp(field, L"Min") == 0)
        scale.Min = XmlElementNumber(child);
    else if (std::wcscmp(field, L"Max") == 0)
        scale.Max = XmlElementNumber(child);
    else
        return false;
    // Reached only when a field was read, so an unknown name does not disturb the selected scale.
    axis.Current = 0;
    return true;
}

// Exact names are compared first, then the older ones, and the axis prefixes last. Each axis
// element is read into the scale its own number selects, so the five y scales may come in any
// order.
void ReadPlot(PlotRec& plot, const QMXmlNode& element) {
    for (const QMXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const ZTPStr& name = child->GetName();
        if (name == L"Conversion")
            plot.Conversion = static_cast<uint8_t>(XmlElementUnsigned(*child));
        else if (name == L"Mode")
            plot.Mode = XmlElementInt(*child);
        else if (name == L"Title")
            SetFixedText(plot.Title, XmlElementText(*child));
        else if (name == L"NumDigits")
            plot.NumDigits = XmlElementInt(*child);
        else if (ReadOlderPlotChild(plot, *child))
            continue;
        else if (std::wcsncmp(name, L"XAxis", 5) == 0)
            ReadAxis(plot.XAxis, *child);
        else if (std::wcsncmp(name, L"YAxis", 5) == 0)
            ReadAxis(plot.YAxis, *child);
    }
}

// The diagram's own simple children; false for names it does not hold.
bool ReadDiagramValue(DiagDataObj& d, const QMXmlNode& child) {
    const ZTPStr& name = child.GetName();
    // The tables pair an element name with a pointer to a member, so one loop serves all fields of
    // a kind. A new integer setting needs a row here and a matching line in
    // WriteDiagramSettingsXml.
    struct IntField {
        const wchar_t* name;
        int32_t DiagDataObj::*field;
    };
    static const IntField ints[] = {
        {L"Points", &DiagDataObj::Points},       {L"AkGraph", &DiagDataObj::AkGraph},
        {L"Debug", &DiagDataObj::Debug},         {L"AutoUpdate", &DiagDataObj::AutoUpdate},
        {L"PostProc", &DiagDataObj::PostProc},   {L"AutoMode", &DiagDataObj::AutoMode},
        {L"XMode", &DiagDataObj::XMode},         {L"XLog", &DiagDataObj::XLog},
        {L"ComputedXLog", &DiagDataObj::ComputedXLog},
        {L"LegendFrame", &DiagDataObj::LegendFrame}, {L"WinXPos", &DiagDataObj::WinXPos},
        {L"WinYPos", &DiagDataObj::WinYPos},     {L"WinWidth", &DiagDataObj::WinWidth},
        {L"WinHeight", &DiagDataObj::WinHeight},
    };
    for (const IntField& f : ints)
        if (name == f.name) {
            // Returning at once tells the caller that the child is used up and need not be tried
            // as a graph, label or plot.
            d.*f.field = XmlElementInt(child);
            return true;
        }
    // Fonts have children of their own, so they go through ReadFontXml instead of being read as
    // one value.
    struct FontField {
        const wchar_t* name;
        FontRec DiagDataObj::*field;
    };
    static const FontField fonts[] = {
        {L"FontLegend", &DiagDataObj::FontLegend}, {L"FontAxis", &DiagDataObj::FontAxis},
        {L"FontAxisLabels", &DiagDataObj::FontAxisLabels}, {L"FontTitle", &DiagDataObj::FontTitle},
    };
    for (const FontField& f : fonts)
        if (name == f.name) {
            ReadFontXml(d.*f.field, child);
            return true;
        }
    if (name == L"PostProcTerm")
        SetFixedText(d.PostProcTerm, XmlElementText(child));
    else if (name == L"Hi")
        ReadHi(d.Hi, child);
    else if (name == L"CXMin")
        d.CXMin = XmlElementNumber(child);
    else if (name == L"CXMax")
        d.CXMax = XmlElementNumber(child);
    else if (name == L"ComputedXMin")
        d.ComputedXMin = XmlElementNumber(child);
    else if (name == L"ComputedXMax")
        d.ComputedXMax = XmlElementNumber(child);
    else if (name == L"Colour")
        d.Colour = XmlElementUnsigned(child);
    else
        return false;
    // Reached by the single fields above; the table loops have returned already.
    return true;
}

// The range the graphs were computed over, only once a calculation gave one: a diagram that
// computed nothing is written as before. Files without it read as such a diagram.
void WriteComputedXRange(const SettingsWriter& w, QMXmlNode& parent, const DiagDataBaseObj& s,
                         const DiagDataBaseObj& r) {
    // Equal limits stand for "nothing computed". Writing them would add three elements that tell
    // the reader no more than their absence does.
    if (!Differ(s.ComputedXMin, s.ComputedXMax)) return;
    w.Number(parent, L"ComputedXMin", s.ComputedXMin, r.ComputedXMin);
    w.Number(parent, L"ComputedXMax", s.ComputedXMax, r.ComputedXMax);
    w.Int(parent, L"ComputedXLog", s.ComputedXLog, r.ComputedXLog);
}

}  // namespace

void WriteDiagramSettingsXml(const DiagDataBaseObj& s, QMXmlNode& parent,
                             const DiagDataBaseObj* reference) {
    const SettingsWriter w(reference == nullptr);
    // Without a reference the settings are compared with themselves. That only keeps r valid for
    // the calls below, since the writer then writes everything anyway.
    const DiagDataBaseObj& r = reference ? *reference : s;
    w.Unsigned(parent, L"Points", static_cast<uint32_t>(s.Points), static_cast<uint32_t>(r.Points));
    w.Int(parent, L"AkGraph", s.AkGraph, r.AkGraph);
    w.Int(parent, L"Debug", s.Debug, r.Debug);
    w.Int(parent, L"AutoUpdate", s.AutoUpdate, r.AutoUpdate);
    w.Int(parent, L"PostProc", s.PostProc, r.PostProc);
    w.Text(parent, L"PostProcTerm", s.PostProcTerm, r.PostProcTerm);
    w.Int(parent, L"AutoMode", s.AutoMode, r.AutoMode);
    // Both plot groups are created before their values are compared, which is why they can end up
    // empty.
    for (int i = 0; i < 2; ++i) WritePlot(w, parent, i, s.Plot[i], r.Plot[i]);
    WriteHi(w, parent, s.Hi, r.Hi);
    w.Number(parent, L"CXMin", s.CXMin, r.CXMin);
    w.Number(parent, L"CXMax", s.CXMax, r.CXMax);
    w.Int(parent, L"XMode", s.XMode, r.XMode);
    w.Int(parent, L"XLog", s.XLog, r.XLog);
    WriteComputedXRange(w, parent, s, r);
    w.Font(parent, L"FontAxis", s.FontAxis, r.FontAxis);
    w.Font(parent, L"FontAxisLabels", s.FontAxisLabels, r.FontAxisLabels);
    w.Font(parent, L"FontTitle", s.FontTitle, r.FontTitle);
    w.Int(parent, L"WinXPos", s.WinXPos, r.WinXPos);
    w.Int(parent, L"WinYPos", s.WinYPos, r.WinYPos);
    w.Int(parent, L"WinWidth", s.WinWidth, r.WinWidth);
    w.Int(parent, L"WinHeight", s.WinHeight, r.WinHeight);
    w.Unsigned(parent, L"Colour", s.Colour, r.Colour);
}

void WriteDiagramXml(const DiagDataObj& diagram, QMXmlNode& element, const DiagDataObj* reference) {
    // The reference reaches the settings and the legend only. Graphs and labels are written
    // without comparing them, so a caller that wants just the changed settings has to use
    // WriteDiagramSettingsXml.
    WriteDiagramSettingsXml(diagram, element, reference);
    WriteLegendXml(diagram, element, reference);
    WriteGraphsXml(diagram.Graphs, element);
    WriteLabelsXml(diagram.Labels, element);
}

// The context is the caller's, so that it can outlast this call when a diagram arrives in several
// parts. ReadDiagramValue comes first because it compares whole names, while the branches after it
// look only at how a name begins.
void ReadDiagramXml(DiagDataObj& diagram, QMXmlNode& element, XmlReadContext& context) {
    for (QMXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const ZTPStr& name = child->GetName();
        if (ReadDiagramValue(diagram, *child)) continue;
        if (std::wcsncmp(name, L"Graph", 5) == 0) {
            // The number in the name, 3 for "Graph3", tells the graph reader which graph is meant.
            ReadGraphElementXml(diagram.Graphs, *child, ParseTrailingNumber(name), context);
        } else if (std::wcsncmp(name, L"Label", 5) == 0) {
            ReadLabelXml(diagram.Labels, *child, ParseTrailingNumber(name), context);
        } else if (std::wcsncmp(name, L"Plot", 4) == 0) {
            const int n = ParseTrailingNumber(name);
            // A diagram has exactly two plots; any other number would index past the array, so
            // such an element is ignored.
            if (n == 0 || n == 1) ReadPlot(diagram.Plot[n], *child);
        }
    }
    // The legend reader gets the whole element and looks for its children itself, so it runs once
    // after the loop.
    ReadLegendXml(diagram, element);
}

// For an element that is complete: the context starts fresh and ends with the call, so nothing is
// carried over to a later one.
void ReadDiagramXml(DiagDataObj& diagram, QMXmlNode& element) {
    XmlReadContext context;
    ReadDiagramXml(diagram, element, context);
}
