#pragma once
// Turns the lines of an editor into a function list, and names the graphs that belong to the
// functions of a diagram. No window is involved: the view reads the editor's selection and caret
// and hands them over as line numbers.

#include "editor/BruchArrObj.h"
#include "expr/FunctionArrObj.h"
#include "expr/HiParamRec.h"

class ParserObj;
class ZahlFormatObj;

// Which lines of an editor a collection takes. Lines are counted from 0 as the editor counts
// them; entry numbers are line numbers + 1.
struct CollectScope {
    bool allLines = true;
    int firstLine = 0;    // the selected lines, end exclusive (ignored with allLines)
    int endLine = 0;
    int caretLine = 0;    // its entry becomes the list's current entry
    bool functionEditor = true;  // parameter parts split off and names put in brackets
};

// The selected lines from the selection's start and end lines (as the editor reports them for
// the two positions) and the end position with the start of its line: a selection that ends
// exactly at the start of a line does not take that line.
CollectScope SelectedLines(int startLine, int endLine, unsigned endPosition, unsigned endLineStart);

// Splits one line (with its format codes) into entry's name, parameter text and term.
void SplitDefinitionLine(const wchar_t* line, CpxObj& entry, bool functionEditor);
// Where the term that SplitDefinitionLine takes from line begins in it (a raw index).
unsigned DefinitionTermStart(const wchar_t* line);

// Empties list and fills it from the lines of an editor: entry 0 a placeholder, then one entry
// per taken line (an empty last line is never taken), the changed mark in the entry's flags.
// Attaching the list to a parser is the caller's part.
bool CollectFunctions(FunctionArrObj& list, BruchArrObj& lines, const CollectScope& scope);

// Appends the current entry's name to target and then takes the brackets off the whole text.
void GetCurrentFunctionName(const FunctionArrObj& list, ZTPStr& target);

// The name of the graph the current entry draws in a diagram with helper variable hi: the
// function name with the helper's first value or its range; empty for an unnamed entry.
ZTPStr GraphNameOfCurrentFunction(const FunctionArrObj& list, HiParamRec hi,
                                  const ZahlFormatObj& notation);
// The function name a graph of such a diagram was named after: graphName without the helper
// text, so a curve of a family finds its definition.
ZTPStr FunctionNameOfGraph(const wchar_t* graphName, const HiParamRec& hi,
                           const ZahlFormatObj& notation);
// The entry of parser's function list whose function drew graphName (the last definition of
// that name), 0 when none.
int FindFunctionOfGraph(ParserObj& parser, const wchar_t* graphName, const HiParamRec& hi);
