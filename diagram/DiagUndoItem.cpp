#include "diagram/DiagUndoItem.h"

#include "document/FixedText.h"

namespace {

static_assert(HiParamRec::TextLength == static_cast<int>(FixedTextSize),
              "the helper variable's texts are fixed texts");

// Every fixed text ends at its 99th character at the latest.
void CutText(wchar_t (&text)[FixedTextSize]) { SetFixedText(text, text); }

void CutFont(FontRec& font) { CutText(font.FaceName); }

void CutPlot(PlotRec& plot) {
    CutText(plot.Title);
    for (AxisRec* axis : {&plot.XAxis, &plot.YAxis})
        for (SkalRec& scale : axis->Skal) CutText(scale.Unit);
}

void CutTexts(DiagDataBaseObj& settings) {
    CutText(settings.Hi.ParList);
    CutText(settings.Hi.Label);
    CutText(settings.Hi.Unit);
    CutText(settings.PostProcTerm);
    for (LabelObj& label : settings.Labels) CutFont(label.Font);
    for (FontRec* font : {&settings.FontLegend, &settings.FontAxis, &settings.FontTitle,
                          &settings.FontAxisLabels})
        CutFont(*font);
    for (PlotRec& plot : settings.Plot) CutPlot(plot);
}

// Everything of a diagram but its graphs: calculation settings, post processor, labels with
// the current one, fonts, legend, plots, the current graph's number, window rectangle and
// background.
void CopySettingsPart(DiagDataObj& target, const DiagDataObj& source) {
    static_cast<DiagDataBaseObj&>(target) = source;
    CutTexts(target);
}

void CopyParts(TQMGraphControlData& target, int kind, const TQMGraphControlData& source) {
    if (kind & UndoPartFunctions) target.Functions = source.Functions;
    if (kind & (UndoPartSettings | UndoPartData))
        CopySettingsPart(target.DiagData, source.DiagData);
}

}  // namespace

void CopyData(TQMGraphControlData& destination, int kind, TQMGraphControlData& source,
              bool swap) {
    TQMGraphControlData temporary;
    CopyParts(temporary, kind, source);
    if (swap) CopyParts(source, kind, destination);

    // Graphs may hold millions of points: they change places instead of being copied where the
    // old owner gives them up anyway.
    GraphManagerObj& sourceGraphs = source.DiagData.Graphs;
    if (kind & UndoPartData) {
        if (swap) {
            temporary.DiagData.Graphs.Swap(sourceGraphs);
            sourceGraphs.Swap(destination.DiagData.Graphs);
        } else {
            temporary.DiagData.Graphs = sourceGraphs;
        }
    }
    GraphManagerObj graphs;
    graphs.Swap(temporary.DiagData.Graphs);
    destination = temporary;
    destination.DiagData.Graphs.Swap(graphs);
}
