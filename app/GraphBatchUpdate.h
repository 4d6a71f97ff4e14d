#pragma once
// Recomputes the graphs of diagrams from the collected function definitions: each function name
// once, from its last definition, and only into a graph the diagram already holds. The windows
// stay behind BatchDiagram, which the view implements for each diagram it visits.

#include "editor/BruchArrObj.h"
#include "expr/FunctionArrObj.h"
#include "expr/HiParamRec.h"
#include "expr/ParserObj.h"

#include <vector>

class BatchDiagram {
public:
    virtual ~BatchDiagram() = default;

    virtual HiParamRec Helper() const = 0;
    virtual bool HasGraph(const wchar_t* name) = 0;
    // One test evaluation of the list's current entry for this diagram; sets the bit of every
    // entry it used in used. Reports nothing; true when the evaluation succeeded.
    virtual bool Probe(std::vector<bool>& used) = 0;
    // One undo state of the diagram's graphs, before the first graph changes.
    virtual void PushUndo() = 0;
    // Computes the current entry into its graph (replacing it, inside a batch); false after a
    // cancel or an error, which ends this diagram's entries.
    virtual bool Calculate() = 0;
    virtual void AutoAdjustRanges() = 0;
};

// Runs the batch over diagrams in order. list must hold all lines of the function editor and be
// attached to parser. A diagram computes the functions whose test evaluation passes; with
// firstInFull the first one (the active diagram) computes every function it holds a graph of.
// The changed marks stay until every diagram was visited, so each of them sees the same
// changes. Afterwards the list's current entry is the one before, and the changed marks of the
// lines that any diagram used are cleared in editorLines. Returns whether anything was computed
// (then the document is modified).
bool UpdateGraphs(FunctionArrObj& list, ParserObj& parser, const std::vector<BatchDiagram*>& diagrams,
                  bool firstInFull, BruchArrObj& editorLines);
