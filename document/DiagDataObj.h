#pragma once
// The stored form of a diagram: its settings and its graphs. Used by documents, the diagram
// window, its undo states and the clipboard.

#include "document/DiagDataBaseObj.h"
#include "document/QMDataIOObj.h"
#include "expr/GraphManagerObj.h"

class DiagDataObj : public QMDataIOObj, public DiagDataBaseObj {
public:
    // A default diagram whose graph texts use the built-in notation.
    DiagDataObj();

    GraphManagerObj Graphs;

    void SetDefaults();
    // The source's graphs are moved here when withLabelsAndGraphs is set.
    void CopySettings(DiagDataObj& source, bool withRect, bool withLabelsAndGraphs);
    void ValidateAxisScales();
    // The number at the start of a text in the file notation; 0 when there is none or it
    // overflows.
    static double FileTextToValue(const wchar_t* text, bool blankBeforeUnit);
};
