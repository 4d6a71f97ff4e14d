#pragma once
// The text that "Copy for spreadsheet" puts on the clipboard, apart from the clipboard itself.

#include "editor/BruchArrObj.h"
#include "expr/FastString.h"
#include "expr/ZahlFormatObj.h"

// The selection runs from (startCol, startLine) to (endCol, endLine), in either order, lines
// counted from 1. Every stored line it touches is converted whole, whatever the columns, with
// the editor's notation; the result holds no format codes. An empty selection gives an empty
// text.
ZTPStr SpreadsheetCopyText(BruchArrObj& lines, int startCol, int startLine, int endCol,
                           int endLine, const ZahlFormatObj::NumListFormat& notation);
