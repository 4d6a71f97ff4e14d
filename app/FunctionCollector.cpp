/*
 * Translates between editor lines, function list entries and graph names. Each taken line is split
 * at its last top-level "=" into name, parameter text and term, and becomes one entry of the list.
 * Graph names are built from the current entry's name plus the text of the helper variable. The
 * way back strips that helper text and asks the parser for the definition, so building and
 * stripping must change together.
 */
#include "app/FunctionCollector.h"

#include "expr/ParserObj.h"
#include "expr/TermText.h"
#include "expr/ZahlFormatObj.h"

#include <string>

namespace {

struct DefinitionParts {
    bool textLine = false;
    int equals = -1;          // raw index of the last top-level "=", -1 when none
    unsigned termStart = 0;
};

// A first character from 1 to 32 marks the whole line as text, and no "=" is looked for in it. In
// "[U] = 5" the "=" is at 4 and the term starts at 6. For a text line or a line without "="
// termStart stays 0.
DefinitionParts FindParts(const wchar_t* line) {
    DefinitionParts parts;
    if (line[0] != 0 && static_cast<unsigned>(line[0]) <= 32) {
        parts.textLine = true;
        return parts;
    }
    parts.equals = FindLastTopLevelEquals(line);
    if (parts.equals < 0) return parts;
    unsigned pos = static_cast<unsigned>(parts.equals) + 1;
    while (line[pos] == L' ') ++pos;
    parts.termStart = pos;
    return parts;
}

bool IsBracketed(const std::wstring& text) {
    return text.size() >= 2 && text.front() == L'[' && text.back() == L']';
}

}  // namespace

CollectScope SelectedLines(int startLine, int endLine, unsigned endPosition, unsigned endLineStart) {
    CollectScope scope;
    scope.allLines = false;
    scope.firstLine = startLine;
    scope.endLine = endLine;
    if (endLine == startLine || endPosition > endLineStart) ++scope.endLine;
    return scope;
}

unsigned DefinitionTermStart(const wchar_t* line) {
    return FindParts(line).termStart;
}

void SplitDefinitionLine(const wchar_t* line, CpxObj& entry, bool functionEditor) {
    // The parts are emptied first because the branches below fill only some of them.
    entry.Label.Clear();
    entry.Term.Clear();
    entry.Parameters.Clear();
    const DefinitionParts parts = FindParts(line);
    // A text line goes whole into Label with an empty Term, which also keeps CollectFunctions from
    // putting brackets around it.
    if (parts.textLine) {
        entry.Label = line;
        return;
    }
    if (parts.equals < 0) {
        entry.Term = line;
        return;
    }
    entry.Term = line + parts.termStart;
    std::wstring left(line, static_cast<size_t>(parts.equals));
    while (!left.empty() && left.back() == L' ') left.pop_back();
    if (functionEditor) {
        const int open = ParserObj::FindParameterList(left.c_str());
        // A list found at 0 is left in the name, since splitting there would leave no name. With
        // "f(x)" and a list at 1, Parameters gets "(x)" before the name is cut to "f"; the other
        // order would lose the text.
        if (open > 0) {
            entry.Parameters = left.c_str() + open;
            left.resize(static_cast<size_t>(open));
        }
    }
    entry.Label = left.c_str();
}

bool CollectFunctions(FunctionArrObj& list, BruchArrObj& lines, const CollectScope& scope) {
    list.DeleteAll();
    list.AppendNew();
    const int elements = lines.Count();
    for (int element = 1; element < elements; ++element) {
        const int line = element - 1;
        if (!scope.allLines && (line < scope.firstLine || line >= scope.endLine)) continue;
        const bool changed = lines.IsLineChanged(element);
        const FormatStrObj& text = lines[element].text;
        // Only the last line is dropped when empty. Empty lines further up keep their entries, so
        // with allLines the entry numbers stay in step with the line numbers.
        if (element == elements - 1 && text.Length() == 0) break;
        list.AppendNew();
        CpxObj& entry = list.Current();
        entry.Flags = changed ? CpxChanged : 0;
        SplitDefinitionLine(text.c_str(), entry, scope.functionEditor);
        // Only a real definition gets brackets: "U" with a term becomes "[U]". Names that already
        // start with "[" and lines without a term keep their text.
        if (scope.functionEditor && entry.Label.Length() > 0 && entry.Term.Length() > 0 &&
            entry.Label.c_str()[0] != L'[') {
            entry.Label.Insert(0, L"[");
            entry.Label += L"]";
        }
    }
    const int caretEntry = scope.caretLine + 1;
    // A caret on the dropped empty last line has no entry, and the selection is then left as it
    // is.
    if (caretEntry < list.Count()) list.Select(caretEntry);
    return true;
}

void GetCurrentFunctionName(const FunctionArrObj& list, ZTPStr& target) {
    if (list.Count() == 0) return;
    target += list.Current().Label;
    std::wstring whole(target.c_str());
    // The test sees the whole target: an empty target ends up as "U" for "[U]", but one that
    // already held "x" stays "x[U]".
    if (IsBracketed(whole)) target = whole.substr(1, whole.size() - 2).c_str();
}

ZTPStr GraphNameOfCurrentFunction(const FunctionArrObj& list, HiParamRec hi,
                                  const ZahlFormatObj& notation) {
    ZTPStr name;
    GetCurrentFunctionName(list, name);
    // Stops here so that the helper text alone never becomes a graph name.
    if (name.Length() == 0) return name;
    hi.AppendValueText(name, hi.FirstValue(), notation);
    hi.AppendRangeText(name, notation);
    return name;
}

ZTPStr FunctionNameOfGraph(const wchar_t* graphName, const HiParamRec& hi,
                           const ZahlFormatObj& notation) {
    std::wstring name(graphName);
    if (hi.Mode == HiParamRec::Parameter || hi.Mode == HiParamRec::Variable ||
        hi.Mode == HiParamRec::ParameterList) {
        // The value behind the marker differs from curve to curve, so the name is cut at the last
        // marker whatever follows it. With the label "R", "U R=5" gives "U". A marker at 0 isn't
        // cut, as nothing would remain.
        const std::wstring marker = std::wstring(L" ") + (hi.Label[0] ? hi.Label : L"Hi") + L"=";
        const size_t at = name.rfind(marker);
        if (at != std::wstring::npos && at > 0) name.resize(at);
    } else {
        ZTPStr range;
        hi.AppendRangeText(range, notation);
        const std::wstring suffix(range.c_str());
        // The range text is rebuilt and removed only if the name ends with exactly that text and
        // is longer than it.
        if (!suffix.empty() && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            name.resize(name.size() - suffix.size());
    }
    return ZTPStr(name.c_str());
}

int FindFunctionOfGraph(ParserObj& parser, const wchar_t* graphName, const HiParamRec& hi) {
    // The parser also serves as the number notation, which has to match the one the graph name was
    // built with for a range to be recognised.
    const ZTPStr name = FunctionNameOfGraph(graphName, hi, parser);
    if (name.Length() == 0) return 0;
    return parser.FindLabel(name.c_str());
}
