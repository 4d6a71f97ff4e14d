#include "diagram/DiagUndoItem.h"

namespace {

// Everything of a diagram but its graphs: calculation settings, post processor, labels with
// the current one, fonts, legend, plots, the current graph's number, window rectangle and
// background.
void CopySettingsPart(DiagDataObj& target, const DiagDataObj& source) {
    static_cast<DiagDataBaseObj&>(target) = source;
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
