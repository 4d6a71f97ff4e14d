/*
 * Turns the settings of a diagram into one byte record of fixed size and back, with every field at
 * a constant offset. Write fills a zeroed buffer through Out views, and Read takes the values
 * through In views after Acceptable has passed the data. Nested blocks such as fonts, scales and
 * plots have offsets relative to their own start, and At moves a view to that start. The write and
 * read functions come in pairs over the same offsets, so a changed field has to change in both.
 * Points of graphs are not part of the record.
 */
#include "diagram/DiagramClipboardRecord.h"

#include "expr/ByteOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Offsets in the record.
constexpr std::size_t OffPoints = 8;
// The 64-bit fields all fall on multiples of eight, which leaves small gaps: the four bytes at 8
// are followed by a gap of four up to 16.
constexpr std::size_t OffHi = 16;
constexpr std::size_t OffDebug = 656;
constexpr std::size_t OffAutoUpdate = 660;
constexpr std::size_t OffCXMin = 664;
constexpr std::size_t OffCXMax = 672;
constexpr std::size_t OffXMode = 680;
constexpr std::size_t OffXLog = 684;
constexpr std::size_t OffPostProc = 688;
constexpr std::size_t OffPostProcTerm = 692;
// A font takes 212 bytes, so this one ends at 1180, where the legend frame follows.
constexpr std::size_t OffFontLegend = 968;
constexpr std::size_t OffLegendFrame = 1180;
constexpr std::size_t OffFontAxis = 1184;
constexpr std::size_t OffFontTitle = 1396;
constexpr std::size_t OffFontAxisLabels = 1608;
// A plot takes 2712 bytes: the second starts at 1824 + 2712 = 4536 and ends at 7248, where the
// next field begins.
constexpr std::size_t OffPlot[2] = {1824, 4536};
constexpr std::size_t OffAutoMode = 7248;
constexpr std::size_t OffAkGraph = 7252;
constexpr std::size_t OffWinXPos = 7256;
constexpr std::size_t OffWinYPos = 7260;
constexpr std::size_t OffWinWidth = 7264;
constexpr std::size_t OffWinHeight = 7268;
constexpr std::size_t OffLegX = 7272;
constexpr std::size_t OffLegY = 7276;
constexpr std::size_t OffColour = 7280;
constexpr std::size_t OffNotationMode = 7320;

// Offsets in a font.
constexpr std::size_t FontFace = 0;
constexpr std::size_t FontSize = 200;
constexpr std::size_t FontStyle = 204;
constexpr std::size_t FontColour = 208;

// Offsets in the helper variable.
constexpr std::size_t HiListPos = 0;
constexpr std::size_t HiParList = 4;
constexpr std::size_t HiStart = 208;
constexpr std::size_t HiEnd = 216;
constexpr std::size_t HiStep = 224;
constexpr std::size_t HiMode = 232;
constexpr std::size_t HiLabel = 236;
constexpr std::size_t HiUnit = 436;

// Offsets in a plot.
constexpr std::size_t PlotScaleSize = 248;
constexpr std::size_t PlotXScales = 0;
// Five scales of 248 bytes fill 0 to 1239, so another ScaleCount or scale size would shift
// everything after them.
constexpr std::size_t PlotXIndex = 1240;
constexpr std::size_t PlotYScales = 1248;
constexpr std::size_t PlotYIndex = 2488;
constexpr std::size_t PlotConversion = 2496;
constexpr std::size_t PlotNumber = 2497;
constexpr std::size_t PlotMode = 2500;
constexpr std::size_t PlotTitle = 2504;
constexpr std::size_t PlotNumDigits = 2704;

// Offsets in a scale.
constexpr std::size_t ScaleFlags = 0;
constexpr std::size_t ScaleUnit = 4;
constexpr std::size_t ScaleMin = 208;
constexpr std::size_t ScaleMax = 216;
constexpr std::size_t ScaleLabelWidth = 224;
constexpr std::size_t ScaleLabelHeight = 228;
constexpr std::size_t ScaleFactor = 232;
constexpr std::size_t ScaleLogOffset = 240;

// A text field: UTF-16 units, the last always NUL.
constexpr std::size_t TextUnits = 100;

// Ranges the reader brings values into.
constexpr uint32_t MaxScaleIndex = AxisRec::ScaleCount - 1;
constexpr uint8_t MaxConversion = 8;
constexpr int32_t MinDigits = 1;
constexpr int32_t MaxDigits = 10;

// A view of the record at some offset, for writing.
class Out {
public:
    // Keeps a reference to the vector and an index into it. The vector must outlive the view and
    // already have its full size, because fields are copied over existing bytes and nothing is
    // appended.
    Out(std::vector<unsigned char>& bytes, std::size_t at) : bytes_(bytes), at_(at) {}
    Out At(std::size_t offset) const { return Out(bytes_, at_ + offset); }

    void U8(std::size_t offset, uint8_t v) const { bytes_[at_ + offset] = v; }
    void U16(std::size_t offset, uint16_t v) const { Place(offset, &ByteOrder::PutU16, v); }
    void I32(std::size_t offset, int32_t v) const {
        Place(offset, &ByteOrder::PutU32, static_cast<uint32_t>(v));
    }
    void U32(std::size_t offset, uint32_t v) const { Place(offset, &ByteOrder::PutU32, v); }
    void F64(std::size_t offset, double v) const { Place(offset, &ByteOrder::PutF64, v); }
    void Text(std::size_t offset, const wchar_t* text) const {
        std::vector<unsigned char> units;
        ByteOrder::PutUtf16Fixed(units, text, TextUnits);
        std::copy(units.begin(), units.end(), bytes_.begin() + at_ + offset);
    }

private:
    // The put functions append to a vector, so the value goes into an empty one first and is then
    // copied over its place in the record.
    template <typename T>
    void Place(std::size_t offset, void (*put)(std::vector<unsigned char>&, T), T v) const {
        std::vector<unsigned char> field;
        put(field, v);
        std::copy(field.begin(), field.end(), bytes_.begin() + at_ + offset);
    }

    std::vector<unsigned char>& bytes_;
    std::size_t at_;
};

// A view of the record at some offset, for reading.
class In {
public:
    // Carries no length of its own; a view is made only once the size of the data has been
    // compared with Size.
    explicit In(const unsigned char* p) : p_(p) {}
    In At(std::size_t offset) const { return In(p_ + offset); }

    uint8_t U8(std::size_t offset) const { return p_[offset]; }
    // The bits are kept, so four bytes of FF read as -1.
    int32_t I32(std::size_t offset) const { return static_cast<int32_t>(U32(offset)); }
    uint32_t U32(std::size_t offset) const { return ByteOrder::GetU32(p_ + offset); }
    double F64(std::size_t offset) const { return ByteOrder::GetF64(p_ + offset); }
    // The field's last unit always ends the text.
    void Text(std::size_t offset, FixedText& target) const {
        // Only the first 99 units are taken, so a field filled without a NUL still gives an ended
        // text.
        wchar_t text[TextUnits];
        ByteOrder::GetUtf16Fixed(p_ + offset, TextUnits - 1, text, TextUnits);
        target = text;
    }

private:
    const unsigned char* p_;
};

void WriteFont(const Out& out, const FontRec& font) {
    out.Text(FontFace, font.FaceName);
    out.I32(FontSize, font.Size);
    out.I32(FontStyle, font.Style);
    out.U32(FontColour, font.Color);
}

void ReadFont(const In& in, FontRec& font) {
    in.Text(FontFace, font.FaceName);
    font.Size = in.I32(FontSize);
    font.Style = in.I32(FontStyle);
    font.Color = in.U32(FontColour);
}

void WriteHi(const Out& out, const HiParamRec& hi) {
    out.I32(HiListPos, hi.ListPos);
    out.Text(HiParList, hi.ParList);
    out.F64(HiStart, hi.Start);
    out.F64(HiEnd, hi.End);
    out.F64(HiStep, hi.Step);
    out.I32(HiMode, hi.Mode);
    out.Text(HiLabel, hi.Label);
    out.Text(HiUnit, hi.Unit);
}

void ReadHi(const In& in, HiParamRec& hi) {
    hi.ListPos = in.I32(HiListPos);
    in.Text(HiParList, hi.ParList);
    hi.Start = in.F64(HiStart);
    hi.End = in.F64(HiEnd);
    hi.Step = in.F64(HiStep);
    hi.Mode = in.I32(HiMode);
    in.Text(HiLabel, hi.Label);
    in.Text(HiUnit, hi.Unit);
}

void WriteScale(const Out& out, const SkalRec& scale) {
    out.I32(ScaleFlags, scale.Options);
    out.Text(ScaleUnit, scale.Unit);
    out.F64(ScaleMin, scale.Min);
    out.F64(ScaleMax, scale.Max);
    out.I32(ScaleLabelWidth, scale.LabelWidth);
    out.I32(ScaleLabelHeight, scale.LabelHeight);
    out.F64(ScaleFactor, scale.Factor);
    out.F64(ScaleLogOffset, scale.LogOffset);
}

void ReadScale(const In& in, SkalRec& scale) {
    scale.Options = in.I32(ScaleFlags);
    in.Text(ScaleUnit, scale.Unit);
    scale.Min = in.F64(ScaleMin);
    scale.Max = in.F64(ScaleMax);
    scale.LabelWidth = in.I32(ScaleLabelWidth);
    scale.LabelHeight = in.I32(ScaleLabelHeight);
    scale.Factor = in.F64(ScaleFactor);
    scale.LogOffset = in.F64(ScaleLogOffset);
}

// The offsets of the scales and of the index are parameters because the x and y blocks share one
// layout at different places. Scale 2 of the y axis lies at 1248 + 2 * 248 = 1744 in its plot,
// which is 4536 + 1744 = 6280 in the record for the second plot.
void WriteAxis(const Out& out, std::size_t scales, std::size_t index, const AxisRec& axis) {
    for (int i = 0; i < AxisRec::ScaleCount; ++i)
        WriteScale(out.At(scales + PlotScaleSize * i), axis.Skal[i]);
    out.U32(index, static_cast<uint32_t>(axis.Current));
}

void ReadAxis(const In& in, std::size_t scales, std::size_t index, AxisRec& axis) {
    for (int i = 0; i < AxisRec::ScaleCount; ++i)
        ReadScale(in.At(scales + PlotScaleSize * i), axis.Skal[i]);
    // Compared as unsigned, so a negative index counts as a huge one: -1 is 4294967295 and becomes
    // the last scale.
    axis.Current = static_cast<int32_t>(std::min(in.U32(index), MaxScaleIndex));
}

void WritePlot(const Out& out, const PlotRec& plot) {
    WriteAxis(out, PlotXScales, PlotXIndex, plot.XAxis);
    WriteAxis(out, PlotYScales, PlotYIndex, plot.YAxis);
    out.U8(PlotConversion, plot.Conversion);
    out.U8(PlotNumber, plot.PlotNumber);
    out.I32(PlotMode, plot.Mode);
    out.Text(PlotTitle, plot.Title);
    out.I32(PlotNumDigits, plot.NumDigits);
}

void ReadPlot(const In& in, PlotRec& plot) {
    ReadAxis(in, PlotXScales, PlotXIndex, plot.XAxis);
    ReadAxis(in, PlotYScales, PlotYIndex, plot.YAxis);
    // A larger value is lowered to the limit, so 200 reads as 8.
    plot.Conversion = std::min(in.U8(PlotConversion), MaxConversion);
    plot.PlotNumber = in.U8(PlotNumber);
    plot.Mode = in.I32(PlotMode);
    in.Text(PlotTitle, plot.Title);
    // A stored 0 becomes 1 and a stored 25 becomes 10.
    plot.NumDigits = std::clamp(in.I32(PlotNumDigits), MinDigits, MaxDigits);
}

void WriteFonts(const Out& out, const DiagDataObj& d) {
    WriteFont(out.At(OffFontLegend), d.FontLegend);
    out.I32(OffLegendFrame, d.LegendFrame);
    WriteFont(out.At(OffFontAxis), d.FontAxis);
    WriteFont(out.At(OffFontTitle), d.FontTitle);
    WriteFont(out.At(OffFontAxisLabels), d.FontAxisLabels);
}

void ReadFonts(const In& in, DiagDataObj& d) {
    ReadFont(in.At(OffFontLegend), d.FontLegend);
    d.LegendFrame = in.I32(OffLegendFrame);
    ReadFont(in.At(OffFontAxis), d.FontAxis);
    ReadFont(in.At(OffFontTitle), d.FontTitle);
    ReadFont(in.At(OffFontAxisLabels), d.FontAxisLabels);
}

void WriteCalculation(const Out& out, const DiagDataObj& d) {
    out.I32(OffPoints, d.Points);
    WriteHi(out.At(OffHi), d.Hi);
    out.I32(OffDebug, d.Debug);
    out.I32(OffAutoUpdate, d.AutoUpdate);
    out.F64(OffCXMin, d.CXMin);
    out.F64(OffCXMax, d.CXMax);
    out.I32(OffXMode, d.XMode);
    out.I32(OffXLog, d.XLog);
    out.I32(OffPostProc, d.PostProc);
    out.Text(OffPostProcTerm, d.PostProcTerm);
}

// These values are taken as stored; of them only Hi.Mode has been checked, by Acceptable, before
// this runs.
void ReadCalculation(const In& in, DiagDataObj& d) {
    d.Points = in.I32(OffPoints);
    ReadHi(in.At(OffHi), d.Hi);
    d.Debug = in.I32(OffDebug);
    d.AutoUpdate = in.I32(OffAutoUpdate);
    d.CXMin = in.F64(OffCXMin);
    d.CXMax = in.F64(OffCXMax);
    d.XMode = in.I32(OffXMode);
    d.XLog = in.I32(OffXLog);
    d.PostProc = in.I32(OffPostProc);
    in.Text(OffPostProcTerm, d.PostProcTerm);
}

// The record keeps width before height, unlike the diagram's own field order.
void WriteWindow(const Out& out, const DiagDataObj& d) {
    out.I32(OffAutoMode, d.AutoMode);
    // The graphs do not travel with the record, so the number of the current one is written as 0,
    // and ReadWindow leaves the diagram's own number as it is.
    out.I32(OffAkGraph, 0);
    out.I32(OffWinXPos, d.WinXPos);
    out.I32(OffWinYPos, d.WinYPos);
    out.I32(OffWinWidth, d.WinWidth);
    out.I32(OffWinHeight, d.WinHeight);
    out.I32(OffLegX, d.LegX);
    out.I32(OffLegY, d.LegY);
    out.U32(OffColour, d.Colour);
}

// The limit is the same on both sides of zero, so negative positions remain possible.
int32_t WindowCoordinate(int32_t v) {
    using Record = DiagramClipboardRecord;
    return std::clamp(v, -Record::MaxWindowCoordinate, Record::MaxWindowCoordinate);
}

// A size has a lower limit of its own: anything smaller, negative values included, is raised to
// MinWindowSize.
int32_t WindowSize(int32_t v) {
    using Record = DiagramClipboardRecord;
    return std::clamp(v, Record::MinWindowSize, Record::MaxWindowCoordinate);
}

void ReadWindow(const In& in, DiagDataObj& d) {
    d.AutoMode = in.I32(OffAutoMode);
    d.WinXPos = WindowCoordinate(in.I32(OffWinXPos));
    d.WinYPos = WindowCoordinate(in.I32(OffWinYPos));
    d.WinWidth = WindowSize(in.I32(OffWinWidth));
    d.WinHeight = WindowSize(in.I32(OffWinHeight));
    d.LegX = WindowCoordinate(in.I32(OffLegX));
    d.LegY = WindowCoordinate(in.I32(OffLegY));
    d.Colour = in.U32(OffColour);
}

}  // namespace

// Starts from Size zero bytes, so the gaps between fields are zero in the result and the views
// never need to enlarge the vector.
std::vector<unsigned char> DiagramClipboardRecord::Write(const DiagDataObj& diagram) {
    std::vector<unsigned char> bytes(Size, 0);
    const Out out(bytes, 0);
    WriteCalculation(out, diagram);
    WriteFonts(out, diagram);
    for (int i = 0; i < 2; ++i) WritePlot(out.At(OffPlot[i]), diagram.Plot[i]);
    WriteWindow(out, diagram);
    // The one value taken from Graphs. It is stored in 16 bits, unlike the 32-bit fields around
    // it.
    out.U16(OffNotationMode, static_cast<uint16_t>(diagram.Graphs.LeadingZero));
    return bytes;
}

// The size must match exactly, and the mode at 16 + 232 = 248 must lie between SumCounter and
// ParameterList, both included. The size is tested first because reading the mode already relies
// on it.
bool DiagramClipboardRecord::Acceptable(const unsigned char* data, std::size_t size) {
    if (!data || size != Size) return false;
    const int32_t mode = In(data).At(OffHi).I32(HiMode);
    return mode >= HiParamRec::SumCounter && mode <= HiParamRec::ParameterList;
}

// A refused record leaves the diagram untouched, as the check comes before the first assignment.
// In an accepted one, scale indexes, conversion, digits and window values outside their ranges are
// brought to the nearest limit instead of failing the read.
bool DiagramClipboardRecord::Read(const unsigned char* data, std::size_t size,
                                  DiagDataObj& diagram) {
    if (!Acceptable(data, size)) return false;
    const In in(data);
    ReadCalculation(in, diagram);
    ReadFonts(in, diagram);
    for (int i = 0; i < 2; ++i) ReadPlot(in.At(OffPlot[i]), diagram.Plot[i]);
    ReadWindow(in, diagram);
    // Called after both plots are read, so that it works on the new scales.
    diagram.ValidateAxisScales();
    return true;
}
