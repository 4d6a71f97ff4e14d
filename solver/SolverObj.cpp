// Construction and set-up of a solver run.

#include "solver/SolverObj.h"

// The equations, parser and logs are held by pointer, so they must outlive the object. The label
// lists are only stored here; Init splits them into sets.
SolverObj::SolverObj(FunctionArrObj* equations, const wchar_t* searchedLabel,
                     const wchar_t* keepText, const wchar_t* keepTogetherText, unsigned options,
                     ParserObj* parser, ZTPStr* traceLog, ZTPStr* descriptionLog)
    : SolverTools(parser),
      searchedLabel(searchedLabel),
      keepText(keepText),
      keepTogetherText(keepTogetherText),
      equations(equations),
      extractConstants((options & SolverExtractConstants) != 0),
      stepProtocol((options & SolverStepProtocol) != 0),
      shortingOption((options & SolverShorting) != 0) {
    this->traceLog = traceLog;
    this->descriptionLog = (options & SolverShowRules) != 0 ? descriptionLog : nullptr;
    // The base class watches the stop request through this pointer, so setting stopRequested also
    // reaches the rules that run there.
    stopFlag_ = &stopRequested;
}

SolverObj::~SolverObj() = default;

void SolverObj::Init() {
    conditionsText.Clear();
    lastTraceTime = 0;
    errorCode = 0;
    currentEquation = 1;
    degenerateChecked_ = false;
    if (equations) {
        // The index advances only past a kept entry: after a deletion the next entry moves to i
        // and must be examined too.
        for (int i = 1; i < equations->Count();) {
            equations->Select(i);
            CpxObj& entry = equations->Current();
            wchar_t first = entry.Label[0];
            if (first == 0 || first == L' ' || first < 32) {
                equations->DeleteCurrent();
                continue;
            }
            // The parameter list is joined to the label, so "f" with "(x)" becomes "f(x)". The
            // difference texts built below rely on this having been done.
            if (!entry.Parameters.IsEmpty()) {
                entry.Label.Append(entry.Parameters);
                entry.Parameters.Clear();
            }
            ++i;
        }
    }
    ClearUsedMarks();
    entryConditions_.clear();
    // Kept as each equation's difference of sides: a root found on a way that divided by a
    // term holding the label is checked against it.
    typedSystem_.clear();
    if (equations) {
        for (int i = 1; i < equations->Count(); ++i) {
            const CpxObj& entry = (*equations)[i];
            if (entry.Term.IsEmpty()) continue;
            // The brackets make the minus apply to the whole right side: a = b-c is kept as
            // (a)-(b-c).
            typedSystem_.push_back(L"(" + std::wstring(entry.Label.c_str()) + L")-(" +
                                   entry.Term.c_str() + L")");
        }
    }
    auxLabelCount = 0;
    if (stepProtocol && equations) {
        for (int i = 1; i < equations->Count(); ++i) {
            CpxObj& entry = (*equations)[i];
            resultText.Append(entry.Label);
            resultText.AppendChar(L'=');
            resultText.Append(entry.Term);
            resultText.Append(L"\r\n");
        }
    }
    // Labels are compared in bracketed form, so x becomes [x]. One already in brackets is left
    // alone, which also lets Init run again.
    if (!searchedLabel.IsEmpty() && searchedLabel[0] != L'[') {
        searchedLabel.Insert(0, L"[");
        searchedLabel.AppendChar(L']');
    }
    if (!searchedLabel.IsEmpty()) keptLabels.insert(searchedLabel);
    AddLabelsFromList(keptLabels, keepText.c_str());
    AddLabelsFromList(keepTogetherLabels, keepTogetherText.c_str());
    currentEquation = 1;
}

// An item ends at a separator or just after a ']', so with ";" the list "a;[b]c" gives [a], [b]
// and [c]. Empty items are skipped.
void SolverObj::AddLabelsFromList(LabelSet& labels, const wchar_t* list) {
    const ZTPStr& separator = parser->ListSeparator;
    const unsigned separatorLength = separator.Length();
    // An empty separator never matches, and the comparison stops at the first differing unit, so
    // it does not run past the end of the list.
    auto separatorAt = [&](const wchar_t* at) {
        if (separatorLength == 0) return false;
        for (unsigned i = 0; i < separatorLength; ++i)
            if (at[i] != separator[i]) return false;
        return true;
    };
    const wchar_t* at = list;
    while (*at && errorCode == 0) {
        ZTPStr item;
        while (*at && !separatorAt(at)) {
            item.AppendChar(*at);
            if (*at++ == L']') break;
        }
        // Blanks stay: a blank after a separator belongs to the next label.
        if (!item.IsEmpty()) {
            if (item[0] != L'[') {
                item.Insert(0, L"[");
                item.AppendChar(L']');
            }
            labels.insert(item);
        }
        if (separatorAt(at)) at += separatorLength;
    }
}

void SolverObj::ClearUsedMarks() {
    if (!equations) return;
    // Only the used bit is cleared; other flags of an entry stay.
    for (CpxObj& entry : *equations) entry.Flags &= ~SolverUsedMark;
}

// "b\na\nb\n" becomes "a\nb\n". The line end is part of what is compared.
void SortUniqueLines(ZTPStr& text) {
    LabelSet lines;
    const wchar_t* at = text.c_str();
    while (*at) {
        const wchar_t* end = at;
        while (*end && *end != L'\n') ++end;
        if (*end) ++end;
        ZTPStr line;
        line.Append(at, static_cast<unsigned>(end - at));
        lines.insert(line);
        at = end;
    }
    ZTPStr sorted;
    for (const ZTPStr& line : lines) sorted.Append(line);
    // The text is replaced only at the end, because the scan above reads from its buffer.
    text = sorted;
}
