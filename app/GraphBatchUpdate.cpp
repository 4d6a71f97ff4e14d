/*
 * Brings existing graphs up to date after definitions have changed. For each diagram the entries
 * are walked in order, each name is resolved to its definition through the parser, and the graph
 * name built from it decides whether the diagram is concerned. A test evaluation then decides
 * whether to compute, and also collects which entries were used. These marks are merged over all
 * diagrams before the editor's changed marks are touched. The steps share the list's current
 * entry, so it is set anew before they rely on it.
 */
#include "app/GraphBatchUpdate.h"

#include "app/FunctionCollector.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

// Makes "[U]" and "U" count as one name.
std::wstring Unbracketed(const ZTPStr& label) {
    std::wstring name(label.c_str());
    if (name.size() >= 2 && name.front() == L'[' && name.back() == L']')
        name = name.substr(1, name.size() - 2);
    return name;
}

// The entries of one diagram; returns whether anything was computed in it.
bool UpdateDiagram(FunctionArrObj& list, ParserObj& parser, BatchDiagram& diagram, bool inFull,
                   std::vector<bool>& allUsed) {
    const int count = list.Count();
    std::vector<bool> handled(static_cast<size_t>(count), false);
    std::vector<bool> used(static_cast<size_t>(count), false);
    const HiParamRec hi = diagram.Helper();
    // Name (brackets removed) -> the last entry computed for it: the entries before that one
    // which bear the name are its earlier definitions and are passed over.
    std::unordered_map<std::wstring, int> lastOfName;
    bool calculated = false;
    bool goOn = true;
    for (int i = 1; i < count && goOn; ++i) {
        if (list[i].Label.Length() == 0 || handled[static_cast<size_t>(i)]) continue;
        if (!lastOfName.empty())
            if (auto known = lastOfName.find(Unbracketed(list[i].Label)); known != lastOfName.end() && known->second > i)
                continue;
        const ZTPStr label(list[i].Label);
        // With "U" defined in entries 2 and 5, entry 2 leads to 5 and only 5 is computed. Entry 5
        // is then marked as handled, and lastOfName holds 5 for "U", so another "U" at 3 or 4 is
        // passed over.
        const int last = parser.FindLabel(label.c_str());
        list.Select(last);
        const ZTPStr graph = GraphNameOfCurrentFunction(list, hi, parser);
        // Only a graph the diagram already holds is recomputed: the batch never creates graphs.
        if (graph.Length() > 0 && diagram.HasGraph(graph.c_str())) {
            list.Select(last);
            const bool passed = diagram.Probe(used);
            if (passed || inFull) {
                // Taken once, right before the first computation, so a diagram in which nothing is
                // computed gets no undo state.
                if (!calculated) diagram.PushUndo();
                list.Select(last);
                // A false result ends the loop for this diagram only. The computation still
                // counts, so the ranges are adjusted and the caller learns of a change.
                goOn = diagram.Calculate();
                calculated = true;
            }
        }
        // Set even if the diagram holds no such graph, so that the definition isn't looked at
        // twice.
        handled[static_cast<size_t>(last)] = true;
        if (last > i) {
            int& latest = lastOfName[Unbracketed(list[last].Label)];
            latest = std::max(latest, last);
        }
    }
    for (int k = 0; k < count; ++k)
        if (used[static_cast<size_t>(k)]) allUsed[static_cast<size_t>(k)] = true;
    if (calculated) diagram.AutoAdjustRanges();
    return calculated;
}

}  // namespace

bool UpdateGraphs(FunctionArrObj& list, ParserObj& parser, const std::vector<BatchDiagram*>& diagrams,
                  bool firstInFull, BruchArrObj& editorLines) {
    const int current = list.Index();
    std::vector<bool> allUsed(static_cast<size_t>(list.Count()), false);
    bool changed = false;
    for (size_t d = 0; d < diagrams.size(); ++d)
        if (UpdateDiagram(list, parser, *diagrams[d], firstInFull && d == 0, allUsed)) changed = true;
    // If nothing was computed, the marks stay, even where a test evaluation reported used entries.
    if (changed) editorLines.SetChangedMarks(0, allUsed);
    list.Select(current);
    return changed;
}
