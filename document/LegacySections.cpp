/*
 * Applies one legacy line to the picture, equations window or diagram that the caller has made
 * current. The picture and equations readers compare keys in a chain and report whether the line
 * was theirs, so the caller can try the next one. Diagram keys are looked up in a table whose
 * setters receive a DiagramLine, which bundles the diagram, the line, the input and the read
 * state. Keys that announce raw data or further lines take them from the input at once, which
 * leaves it positioned at the next keyed line.
 */
#include "document/LegacySections.h"

#include "document/LegacyFunctionLines.h"
#include "expr/FunctionArrObj.h"

#include <cstring>

namespace {

// Holds references only and lives for a single setter call; the line and the diagram must outlive
// it, and a setter must not store it.
struct DiagramLine {
    DiagDataObj& Diagram;
    const LegacyLine& Line;
    LegacyInput& Input;
    const LegacyReadState& State;

    int32_t Integer() const { return Line.Integer(); }
    // The result depends on where the line stands in the file, since the reader changes
    // BlankBeforeUnit when it meets the function count.
    double Number() const { return DiagDataObj::FileTextToValue(Line.Text().c_str(), State.BlankBeforeUnit); }
    // Font sizes of documents before version 5 were stored in another unit.
    int32_t Size() const {
        // Widened to 64 bits so that tripling a large value cannot overflow. The fonts of labels
        // and equations windows do not use this method; their sizes are clamped but not scaled.
        const long long size = Integer();
        return ClampFontSize(State.Version < 5 ? size * 3 / 4 : size);
    }
    // Plots counted from 1 in the key; null outside 1 and 2.
    PlotRec* PlotFrom1() const {
        // "Dia-Titel#2" names Plot[1]. The number 0 and a line without a number (255) give null,
        // and the callers then ignore the line.
        const int n = Line.Number;
        return n == 1 || n == 2 ? &Diagram.Plot[n - 1] : nullptr;
    }
    // Plots counted from 0; a line without a number means plot 0 where allowed.
    PlotRec* PlotFrom0(bool noNumberIsFirst) const {
        int n = Line.Number;
        // "XMin_#: 1" has a colon before any digit and so carries NoNumber; for keys that allow
        // it, this means the first plot.
        if (n == LegacyLine::NoNumber && noNumberIsFirst) n = 0;
        return n == 0 || n == 1 ? &Diagram.Plot[n] : nullptr;
    }
    // An empty list has no current label, so the count is checked before Current is used.
    LabelObj* CurrentLabel() const { return Diagram.Labels.Count() > 0 ? &Diagram.Labels.Current() : nullptr; }
};

// Changes only the logarithmic bit and leaves the scale's other options as they are.
void SetLog(SkalRec& scale, bool logarithmic) {
    if (logarithmic) scale.Options |= SkalRec::Logarithmic;
    else scale.Options &= ~SkalRec::Logarithmic;
}

// The range and unit keys make scale 0 current on both axes of the plot first.
template <typename Set>
void WithPlotRange(const DiagramLine& c, Set set) {
    // A number other than 0 or 1 changes nothing, not even the current scales.
    PlotRec* plot = c.PlotFrom0(true);
    if (!plot) return;
    plot->XAxis.Current = 0;
    plot->YAxis.Current = 0;
    set(*plot);
}

// The conversion also decides the y scale: the value 3 makes scale 0 logarithmic and the other
// values make it linear again. A later Diagramm# line for the same plot therefore overrides the
// earlier choice.
void SetConversion(const DiagramLine& c) {
    PlotRec* plot = c.PlotFrom1();
    if (!plot) return;
    plot->Conversion = static_cast<uint8_t>(c.Integer());
    plot->YAxis.Current = 0;
    SetLog(plot->YAxis.Skal[0], plot->Conversion == 3);
}

// Shared by X-Modus, which applies one mode to all plots, and X-Mode_#, which applies it to a
// single plot. Whichever line comes later wins.
void SetXModeOfPlot(PlotRec& plot, int32_t mode) {
    plot.XAxis.Current = 0;
    SetLog(plot.XAxis.Skal[0], mode != 0);
}

// This key chooses the label that the other Label_ keys then change, so it has to come first among
// a label's lines. A number above 0 selects that label, counted from 1, and creates missing ones
// before it; the number 0 renames the current label, if there is one.
void SetLabelTitle(const DiagramLine& c) {
    LabelArrObj& labels = c.Diagram.Labels;
    if (c.Line.Number > 0) {
        // "Label_Title#3" selects position 2. If the file has too few lines for such a number, the
        // text is dropped and the current label stays selected.
        if (!c.Input.SelectGrowing(labels, static_cast<long long>(c.Line.Number) - 1)) return;
    } else if (labels.Count() == 0) {
        return;
    }
    labels.Current().Text = c.Line.Text();
}

template <typename Set>
void WithLabel(const DiagramLine& c, Set set) {
    // The line's own number is not looked at; the target is the label the last title line
    // selected. Without labels the line is ignored.
    if (LabelObj* label = c.CurrentLabel()) set(*label);
}

using DiagramSetter = void (*)(const DiagramLine&);

// Setters are plain function pointers, so the lambdas in the table cannot capture anything and get
// all they need through DiagramLine.
struct DiagramKey {
    const char* Name;
    DiagramSetter Set;
};

// Names are compared whole, with the "#" as part of them, so the order does not matter here. A
// line arrives only after MatchMainKey has failed, so a new name must not be the beginning of a
// document key: "Diagramm#" gets through because "Diagramme_verstecken" differs from it in the
// ninth character. Graph-Daten hands over the stream itself, positioned right behind its line,
// where the binary records begin.
const DiagramKey DiagramKeys[] = {
    {"Anzahl_Punkte", [](const DiagramLine& c) { c.Diagram.Points = c.Integer(); }},
    {"Diagramm#", SetConversion},
    {"XMin_#", [](const DiagramLine& c) { WithPlotRange(c, [&](PlotRec& p) { p.XAxis.Skal[0].Min = c.Number(); }); }},
    {"XMax_#", [](const DiagramLine& c) { WithPlotRange(c, [&](PlotRec& p) { p.XAxis.Skal[0].Max = c.Number(); }); }},
    {"YMin_#", [](const DiagramLine& c) { WithPlotRange(c, [&](PlotRec& p) { p.YAxis.Skal[0].Min = c.Number(); }); }},
    {"YMax_#", [](const DiagramLine& c) { WithPlotRange(c, [&](PlotRec& p) { p.YAxis.Skal[0].Max = c.Number(); }); }},
    {"hi-Anfang", [](const DiagramLine& c) { c.Diagram.Hi.Start = c.Number(); }},
    {"hi-Ende", [](const DiagramLine& c) { c.Diagram.Hi.End = c.Number(); }},
    {"hi-Delta", [](const DiagramLine& c) { c.Diagram.Hi.Step = c.Number(); }},
    {"hi-Mode", [](const DiagramLine& c) { c.Diagram.Hi.Mode = c.Integer(); }},
    {"X-Modus",
     [](const DiagramLine& c) {
         for (PlotRec& plot : c.Diagram.Plot) SetXModeOfPlot(plot, c.Integer());
     }},
    {"hi-Bezeichner", [](const DiagramLine& c) { c.Line.CopyFace(c.Diagram.Hi.Label); }},
    {"hi-Einheit", [](const DiagramLine& c) { c.Line.CopyFace(c.Diagram.Hi.Unit); }},
    {"XEin_#", [](const DiagramLine& c) { WithPlotRange(c, [&](PlotRec& p) { c.Line.CopyFace(p.XAxis.Skal[0].Unit); }); }},
    {"YEin_#", [](const DiagramLine& c) { WithPlotRange(c, [&](PlotRec& p) { c.Line.CopyFace(p.YAxis.Skal[0].Unit); }); }},
    {"Dia-Mode#",
     [](const DiagramLine& c) {
         if (PlotRec* plot = c.PlotFrom1()) plot->Mode = c.Integer();
     }},
    {"Dia-Titel#",
     [](const DiagramLine& c) {
         if (PlotRec* plot = c.PlotFrom1()) c.Line.CopyFace(plot->Title);
     }},
    {"Ak_Graph", [](const DiagramLine& c) { c.Diagram.AkGraph = c.Integer(); }},
    {"Post_Proc", [](const DiagramLine& c) { c.Diagram.PostProc = c.Integer(); }},
    {"X-Mode_#",
     [](const DiagramLine& c) {
         // Counts plots from 1, whereas the range keys such as XMin_# count from 0.
         if (PlotRec* plot = c.PlotFrom1()) SetXModeOfPlot(*plot, c.Integer());
     }},
    {"Berech_XMin", [](const DiagramLine& c) { c.Diagram.CXMin = c.Number(); }},
    {"Berech_XMax", [](const DiagramLine& c) { c.Diagram.CXMax = c.Number(); }},
    {"Berech_XMode", [](const DiagramLine& c) { c.Diagram.XMode = c.Integer(); }},
    {"Berech_XLog", [](const DiagramLine& c) { c.Diagram.XLog = c.Integer(); }},
    {"Auto_Mode", [](const DiagramLine& c) { c.Diagram.AutoMode = c.Integer(); }},
    {"Legend_Font", [](const DiagramLine& c) { c.Line.CopyFace(c.Diagram.FontLegend.FaceName); }},
    {"Legend_Fontsize", [](const DiagramLine& c) { c.Diagram.FontLegend.Size = c.Size(); }},
    {"Legend_Fontstyle", [](const DiagramLine& c) { c.Diagram.FontLegend.Style = c.Integer(); }},
    {"Legend_Fontcolor", [](const DiagramLine& c) { c.Diagram.FontLegend.Color = c.Line.Bits(); }},
    {"Legend_frame", [](const DiagramLine& c) { c.Diagram.LegendFrame = c.Integer(); }},
    {"Axis_Font", [](const DiagramLine& c) { c.Line.CopyFace(c.Diagram.FontAxis.FaceName); }},
    {"Axis_Fontsize", [](const DiagramLine& c) { c.Diagram.FontAxis.Size = c.Size(); }},
    {"Axis_Fontstyle", [](const DiagramLine& c) { c.Diagram.FontAxis.Style = c.Integer(); }},
    {"Axis_Fontcolor", [](const DiagramLine& c) { c.Diagram.FontAxis.Color = c.Line.Bits(); }},
    {"Title_Font", [](const DiagramLine& c) { c.Line.CopyFace(c.Diagram.FontTitle.FaceName); }},
    {"Title_Fontsize", [](const DiagramLine& c) { c.Diagram.FontTitle.Size = c.Size(); }},
    {"Title_Fontstyle", [](const DiagramLine& c) { c.Diagram.FontTitle.Style = c.Integer(); }},
    {"Title_Fontcolor", [](const DiagramLine& c) { c.Diagram.FontTitle.Color = c.Line.Bits(); }},
    {"Graph-Daten", [](const DiagramLine& c) { c.Diagram.Graphs.ReadBinaryGraphs(c.Input.Stream()); }},
    {"hi-Parameterliste", [](const DiagramLine& c) { c.Line.CopyFace(c.Diagram.Hi.ParList); }},
    {"Debug", [](const DiagramLine& c) { c.Diagram.Debug = c.Integer(); }},
    {"WinXPos", [](const DiagramLine& c) { c.Diagram.WinXPos = c.Integer(); }},
    {"WinYPos", [](const DiagramLine& c) { c.Diagram.WinYPos = c.Integer(); }},
    {"WinWidth", [](const DiagramLine& c) { c.Diagram.WinWidth = c.Integer(); }},
    {"WinHeight", [](const DiagramLine& c) { c.Diagram.WinHeight = c.Integer(); }},
    {"LegendeX", [](const DiagramLine& c) { c.Diagram.LegX = c.Integer(); }},
    {"LegendeY", [](const DiagramLine& c) { c.Diagram.LegY = c.Integer(); }},
    {"AxisLabel_Font", [](const DiagramLine& c) { c.Line.CopyFace(c.Diagram.FontAxisLabels.FaceName); }},
    {"AxisLabel_Fontsize", [](const DiagramLine& c) { c.Diagram.FontAxisLabels.Size = c.Size(); }},
    {"AxisLabel_Fontstyle", [](const DiagramLine& c) { c.Diagram.FontAxisLabels.Style = c.Integer(); }},
    {"AxisLabel_Fontcolor", [](const DiagramLine& c) { c.Diagram.FontAxisLabels.Color = c.Line.Bits(); }},
    {"AutoUpdate", [](const DiagramLine& c) { c.Diagram.AutoUpdate = c.Integer(); }},
    {"Label_Title#", SetLabelTitle},
    {"Label_Font#", [](const DiagramLine& c) { WithLabel(c, [&](LabelObj& l) { c.Line.CopyFace(l.Font.FaceName); }); }},
    {"Label_Fontsize#", [](const DiagramLine& c) { WithLabel(c, [&](LabelObj& l) { l.Font.Size = ClampFontSize(c.Integer()); }); }},
    {"Label_Fontstyle#", [](const DiagramLine& c) { WithLabel(c, [&](LabelObj& l) { l.Font.Style = c.Integer(); }); }},
    {"Label_Fontcolor#", [](const DiagramLine& c) { WithLabel(c, [&](LabelObj& l) { l.Font.Color = c.Line.Bits(); }); }},
    {"Label_Flags#", [](const DiagramLine& c) { WithLabel(c, [&](LabelObj& l) { l.Flags = c.Integer(); }); }},
    {"Label_XPos#", [](const DiagramLine& c) { WithLabel(c, [&](LabelObj& l) { l.XPos = c.Number(); }); }},
    {"Label_YPos#", [](const DiagramLine& c) { WithLabel(c, [&](LabelObj& l) { l.YPos = c.Number(); }); }},
    {"Label_XOffs#", [](const DiagramLine& c) { WithLabel(c, [&](LabelObj& l) { l.XOffs = c.Integer(); }); }},
    {"Label_YOffs#", [](const DiagramLine& c) { WithLabel(c, [&](LabelObj& l) { l.YOffs = c.Integer(); }); }},
    {"Num_Digits_#",
     [](const DiagramLine& c) {
         // Plots count from 0 here, and unlike with the range keys a line without a number is
         // ignored.
         if (PlotRec* plot = c.PlotFrom0(false)) plot->NumDigits = c.Integer();
     }},
    {"PostProc_Term", [](const DiagramLine& c) { c.Line.CopyFace(c.Diagram.PostProcTerm); }},
};

// The window's text: label " = " term per entry, CR LF between entries.
ZTPStr JoinEquationLines(const FunctionArrObj& lines) {
    // Rebuilds one text from the split entries, which also evens out the spacing: "a=1" comes back
    // as "a = 1".
    ZTPStr text;
    int index = 0;
    for (const CpxObj& entry : lines) {
        if (index++ == 0) continue;  // the placeholder
        // The index has already been raised, so it is 2 at the first real entry and 3 at the
        // second; the line break is thus put before every entry but the first.
        if (index > 2) text.Append(L"\r\n");
        text.Append(entry.Label);
        // A comment has only a label and a line without an equals sign only a term; both are
        // written without a separator.
        if (entry.Label.Length() > 0 && entry.Term.Length() > 0) text.Append(L" = ");
        text.Append(entry.Term);
    }
    return text;
}

}  // namespace

bool ReadLegacyPictureKey(PictureObj& picture, const LegacyLine& line, LegacyInput& input) {
    const std::string& key = line.Key;
    // Picture_Size must come before Picture_Data, because the size read there decides how many raw
    // bytes are taken from behind the data line. If the file ends early, the picture gets the
    // bytes that are left. The size is read with Bits, so it can use the full unsigned range.
    if (key == "Picture_Type") picture.Type = line.Text();
    else if (key == "Picture_Size") picture.Size = line.Bits();
    else if (key == "Picture_Data") picture.SetData(input.ReadBytes(picture.Size));
    else if (key == "Picture_XPos") picture.WinXPos = line.Integer();
    else if (key == "Picture_YPos") picture.WinYPos = line.Integer();
    else if (key == "Picture_Width") picture.WinWidth = line.Integer();
    else if (key == "Picture_Height") picture.WinHeight = line.Integer();
    else return false;
    // True means the key was known, not that the value made sense.
    return true;
}

bool ReadLegacyEquationsKey(EquationsObj& window, const LegacyLine& line, LegacyInput& input) {
    const std::string& key = line.Key;
    if (key == "Equations_Lines") {
        // A temporary list: only the joined text is kept in the window.
        FunctionArrObj lines;
        // Raw mode leaves labels as typed, without brackets and with their parameter lists, since
        // the text is meant to look as it was entered. With a null last argument, a PostProc line
        // here does not set the document's term.
        ReadLegacyFunctionLines(lines, line.Integer(), input, true, nullptr);
        window.Equations = JoinEquationLines(lines);
    } else if (key == "Equations_XPos") window.WinXPos = line.Integer();
    else if (key == "Equations_YPos") window.WinYPos = line.Integer();
    else if (key == "Equations_Width") window.WinWidth = line.Integer();
    else if (key == "Equations_Height") window.WinHeight = line.Integer();
    else if (key == "Equations_Font") line.CopyFace(window.Font.FaceName);
    else if (key == "Equations_Fontsize") window.Font.Size = ClampFontSize(line.Integer());
    else if (key == "Equations_Fontstyle") window.Font.Style = line.Integer();
    else if (key == "Equations_Fontcolor") window.Font.Color = line.Bits();
    else if (key == "Equations_Viewoptions") window.Options = line.Integer();
    else if (key == "Equations_ScrollPosX") window.ScrollPosX = line.Integer();
    else if (key == "Equations_ScrollPosY") window.ScrollPosY = line.Integer();
    else if (key == "Equations_SelAnf") window.SelStart = line.Integer();
    else if (key == "Equations_SelEnd") window.SelEnd = line.Integer();
    else return false;
    return true;
}

void ReadLegacyDiagramKey(DiagDataObj& diagram, const LegacyLine& line, LegacyInput& input,
                          const LegacyReadState& state) {
    for (const DiagramKey& key : DiagramKeys) {
        // The whole key has to match, unlike with the document keys; a key found nowhere in the
        // table is dropped silently.
        if (line.Key == key.Name) {
            key.Set(DiagramLine{diagram, line, input, state});
            return;
        }
    }
}
