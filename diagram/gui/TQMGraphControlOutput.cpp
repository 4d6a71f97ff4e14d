// Printing and picture copies of a diagram window (part of TQMGraphControl). Output is laid
// out on the reference page and drawn with the markers in their colours; afterwards the
// window is laid out for its client area again, with its markers where they were.

#include "diagram/RecordingPainter.h"
#include "diagram/gui/DCPainter.h"
#include "diagram/gui/TQMGraphControl.h"
#include "expr/ParserObj.h"
#include "platform/gui/EmfDC.h"

#include <wx/dcmemory.h>
#include <wx/dcsvg.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int32_t AllLines = 0xC;  // PlotAllLinesX | PlotAllLinesY
constexpr double PrintReduction = 0.8;
constexpr double PrintInset = 0.1;

}  // namespace

TQMGraphControl::MarkerState TQMGraphControl::KeepMarkers() const {
    MarkerState s;
    const QMDiagObj* d[2] = {&Diagram1, &Diagram2};
    for (int i = 0; i < 2; ++i) {
        s.trace[i] = d[i]->TraceMarker.Shown && d[i]->TraceMarker.IsVisible();
        s.ref[i] = d[i]->RefMarker.Shown && d[i]->RefMarker.IsVisible();
        s.tracePoint[i] = d[i]->TracePoint;
    }
    return s;
}

// Places the markers that were visible at their points in the current layout. Nothing is
// drawn: the next drawing pass draws them.
void TQMGraphControl::RestoreMarkers(const MarkerState& state) {
    RecordingPainter nowhere;
    QMDiagObj* d[2] = {&Diagram1, &Diagram2};
    const GraphDataObj& g = DiagData.Graphs.WorkingGraph();
    for (int i = 0; i < (SecondDiagramOn() ? 2 : 1); ++i) {
        if (g.XAxisIndex[i] <= 4) DiagData.Plot[i].XAxis.Current = g.XAxisIndex[i];
        if (g.YAxisIndex[i] <= 4) DiagData.Plot[i].YAxis.Current = g.YAxisIndex[i];
        if (state.ref[i])
            d[i]->RefMarker.MoveTo(d[i]->XToPixel(d[i]->RefX), d[i]->YToPixel(d[i]->RefY),
                                   nowhere);
        if (state.trace[i]) {
            d[i]->TracePoint = state.tracePoint[i];
            d[i]->MoveTraceCursor(QMDiagObj::StepRedraw, 0, nowhere);
        }
    }
}

void TQMGraphControl::RestoreScreenLayout(const MarkerState& state) {
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    DCPainter painter(dc, {}, &paintCache_);
    ComputeLayoutMetrics(painter, 0, 0);
    RecalculateLayout(painter, false);
    RestoreMarkers(state);
    InvalidateContent();
}

TQMGraphControl::ReadoutSnapshot TQMGraphControl::KeepReadouts() const {
    ReadoutSnapshot s;
    s.markers = KeepMarkers();
    const QMDiagObj* d[2] = {&Diagram1, &Diagram2};
    for (int i = 0; i < 2; ++i) {
        s.pointText[i] = d[i]->PointText;
        s.deltaText[i] = d[i]->DeltaText;
    }
    return s;
}

void TQMGraphControl::SetReadoutTexts(const ReadoutSnapshot& texts) {
    QMDiagObj* d[2] = {&Diagram1, &Diagram2};
    for (int i = 0; i < 2; ++i) {
        d[i]->PointText = texts.pointText[i];
        d[i]->DeltaText = texts.deltaText[i];
    }
}

std::unique_ptr<PrinterDrawable::Snapshot> TQMGraphControl::TakeSnapshot() const {
    return std::make_unique<ReadoutSnapshot>(KeepReadouts());
}

namespace {

// The widest text at a font's own size: measured apart from the page's scaling, so that the
// preview and the printer, whose devices round small text differently, choose the same size.
int WidestAtOwnSize(const FontDesc& font, const std::vector<ZTPStr>& texts) {
    wxBitmap scratch(1, 1);
    wxMemoryDC measure(scratch);
    DCPainter dc(measure);
    dc.SetFont(font);
    int widest = 0;
    for (const ZTPStr& text : texts) widest = std::max(widest, dc.GetTextExtent(text.c_str()).width);
    dc.SetNullFont();
    return widest;
}

// The longest readouts a diagram's number format gives for ordinary values. The font size is
// chosen from them as well, so that it does not follow the lines a printout happens to carry:
// a focus change clears the selected diagram's readout and hides the trace markers, and the
// lines left would otherwise be printed in a larger font than before.
void AddLongestReadouts(const QMDiagObj& diagram, const wchar_t* name, std::vector<ZTPStr>& texts) {
    if (!diagram.WindowParser) return;
    const ZahlFormatObj& notation = *diagram.WindowParser;
    ZTPStr number;
    notation.FormatValue(number, -0.888888, diagram.NumberMode, 0);
    ZTPStr point(name);
    point.Append(L" Pos : X:");
    point.Append(number);
    point.Append(notation.ListSeparator);
    point.Append(L" Y:");
    point.Append(number);
    ZTPStr delta(name);
    delta.Append(L" Del :dX:");
    delta.Append(number);
    for (const wchar_t* label : {L" dY:", L" dY/dX:"}) {
        delta.Append(notation.ListSeparator);
        delta.Append(label);
        delta.Append(number);
    }
    texts.push_back(std::move(point));
    texts.push_back(std::move(delta));
}

}  // namespace

void TQMGraphControl::PrintReadouts(DCPainter& dc, const ReadoutSnapshot& shown) {
    // The lines stand in the margin below the diagrams, in the reference page's units that the
    // printout scales onto the paper, so that preview and paper show them alike at any
    // resolution: diagram 1's at the left, diagram 2's from the middle.
    const PaintSize page = GetPageSize(true);
    const bool second = SecondDiagramOn();
    struct Line {
        bool visible;
        const ZTPStr& text;
        const wchar_t* head;
        int column;
        int row;
    };
    const Line lines[] = {
        {shown.markers.trace[0], shown.pointText[0], L"Diag 1 Pos :", 0, 0},
        {shown.markers.ref[0], shown.deltaText[0], L"Diag 1 Del :", 0, 1},
        {shown.markers.trace[1], shown.pointText[1], L"Diag 2 Pos :", 1, 0},
        {shown.markers.ref[1], shown.deltaText[1], L"Diag 2 Del :", 1, 1},
    };
    std::vector<const Line*> placed;
    std::vector<ZTPStr> texts;
    for (const Line& line : lines) {
        if (!line.visible || line.text.IsEmpty()) continue;
        ZTPStr text(line.head);
        text.Append(line.text);
        placed.push_back(&line);
        texts.push_back(std::move(text));
    }
    if (texts.empty()) return;
    const int columnWidth = page.width / 2;
    const int gap = page.width / 50;
    int size = second ? 250 : 125;
    // A line wider than its half of the page is set in a smaller font, so the two columns never
    // run into each other.
    std::vector<ZTPStr> longest;
    AddLongestReadouts(Diagram1, L"Diag 1", longest);
    if (second) AddLongestReadouts(Diagram2, L"Diag 2", longest);
    const FontDesc own{L"Arial", -size};
    const int widest = std::max(WidestAtOwnSize(own, texts), WidestAtOwnSize(own, longest));
    if (widest > columnWidth - gap)
        size = std::max(1, static_cast<int>(static_cast<long long>(size) * (columnWidth - gap) / widest));
    dc.SetFont(FontDesc{L"Arial", -size});
    const int h = dc.GetTextExtent(L"Mg").height;
    const int top = page.height + h / 2;
    for (std::size_t k = 0; k < texts.size(); ++k)
        dc.DrawText(texts[k], placed[k]->column * columnWidth, top + placed[k]->row * h);
}

void TQMGraphControl::DrawToPrinter(wxDC& target, int pageWidth, int pageHeight) {
    DrawToPrinter(target, pageWidth, pageHeight, KeepReadouts());
}

void TQMGraphControl::DrawToPrinter(wxDC& target, int pageWidth, int pageHeight, const Snapshot& snapshot) {
    const auto* taken = dynamic_cast<const ReadoutSnapshot*>(&snapshot);
    const ReadoutSnapshot live = KeepReadouts();
    const ReadoutSnapshot& shown = taken ? *taken : live;
    DCPainter dc(target);
    const double ux0 = dc.GetUserScaleX();
    const double uy0 = dc.GetUserScaleY();
    ComputeLayoutMetrics(dc, pageWidth, pageHeight);
    dc.SetUserScale(dc.GetUserScaleX() * PrintReduction, dc.GetUserScaleY() * PrintReduction);
    RecalculateLayout(dc, true);
    // The page shows the markers that the snapshot saw, wherever the focus went since.
    RestoreMarkers(shown.markers);
    QMDiagObj* diagrams[2] = {&Diagram1, &Diagram2};
    int32_t plotModes[2];
    int32_t diagramModes[2];
    for (int i = 0; i < 2; ++i) {
        plotModes[i] = DiagData.Plot[i].Mode;
        diagramModes[i] = diagrams[i]->Mode;
        DiagData.Plot[i].Mode |= AllLines;
        diagrams[i]->Mode |= AllLines;
    }
    dc.SetDeviceOrigin(static_cast<int>(pageWidth * ux0 * PrintInset),
                       static_cast<int>(pageHeight * uy0 * PrintInset));
    CalculateDiagrams(dc, false, true);
    PrintReadouts(dc, shown);
    dc.SetDeviceOrigin(0, 0);
    dc.SetUserScale(ux0, uy0);
    dc.SetNullFont();
    for (int i = 0; i < 2; ++i) {
        DiagData.Plot[i].Mode = plotModes[i];
        diagrams[i]->Mode = diagramModes[i];
    }
    RestoreScreenLayout(live.markers);
    SetReadoutTexts(live);
}

EnhMetaFile TQMGraphControl::CopyAsMetafile(const wxSize& size) {
    EmfDC dc(size);
    DrawContent(dc, true, size);
    return dc.Finish();
}

bool TQMGraphControl::CopyAsSvg(const wxString& path, const wxSize& size) {
    wxSVGFileDC dc(path, size.x, size.y);
    if (!dc.IsOk()) return false;
    DrawContent(dc, true, size);
    return true;
}

wxImage TQMGraphControl::CopyAsImage(const wxSize& size) {
    if (size.x <= 0 || size.y <= 0) return wxImage();
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DrawContent(dc, true, size);
    }
    return bitmap.ConvertToImage();
}
