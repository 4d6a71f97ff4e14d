#pragma once
// One solver run over a list of equations: the label to solve for, the labels to keep, the
// options, and what the run reports back (result and conditions texts, used marks, error code).
// The owner creates it on the GUI thread; each step then runs on one worker thread while the
// owner leaves the object, its equations, parser and logs alone.

#include "expr/FunctionArrObj.h"
#include "expr/ZTStrListObj.h"
#include "solver/SolverTools.h"

#include <atomic>
#include <set>

using LabelSet = std::set<ZTPStr, lessZTPStr>;

// The option word of a run.
enum SolverOption : unsigned {
    SolverExtractConstants = 1,
    SolverStepProtocol = 2,
    SolverShorting = 4,
    SolverShowRules = 8,
};

// Flag of an equation entry: the run solved it for a label or added it.
constexpr unsigned SolverUsedMark = 1;

class SolverObj : public SolverTools {
public:
    SolverObj(FunctionArrObj* equations, const wchar_t* searchedLabel, const wchar_t* keepText,
              const wchar_t* keepTogetherText, unsigned options, ParserObj* parser,
              ZTPStr* traceLog, ZTPStr* descriptionLog);
    ~SolverObj() override;

    // Prepares a run: clears the error, drops the entries without a left side and collects
    // the labels to keep.
    void Init();
    void AddLabelsFromList(LabelSet& labels, const wchar_t* list);
    void ClearUsedMarks();

    ZTPStr searchedLabel;
    ZTPStr keepText;
    ZTPStr keepTogetherText;
    LabelSet keptLabels;
    LabelSet keepTogetherLabels;
    int auxLabelCount = 0;
    FunctionArrObj* equations;
    int currentEquation = 0;
    bool extractConstants;
    bool stepProtocol;
    bool succeeded = false;
    bool finished = false;
    bool stepDone = true;
    bool shortingOption;
    // Set by the owner to end a running step early; the step then sets no error, and the
    // owner discards what it left.
    std::atomic<bool> stopRequested{false};
    ZTPStr resultText;
    ZTPStr conditionsText;
};

// Sorts the lines of a text code unit by code unit and drops duplicates; each line keeps its
// line end.
void SortUniqueLines(ZTPStr& text);
