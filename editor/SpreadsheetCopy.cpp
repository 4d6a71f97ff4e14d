/*
 * Copies the selected editor lines into a list of their own, has QMSpreadsheetExport turn them
 * into a name row and a formula row, and returns these with the format codes stripped.
 */
#include "editor/SpreadsheetCopy.h"

#include "editor/FormatStrObj.h"
#include "editor/QMSpreadsheetExport.h"
#include "expr/ZTStrListObj.h"

#include <algorithm>
#include <utility>

ZTPStr SpreadsheetCopyText(BruchArrObj& lines, int startCol, int startLine, int endCol,
                           int endLine, const ZahlFormatObj::NumListFormat& notation) {
    ZTStrListObj selected;
    if (startCol != endCol || startLine != endLine) {
        if (endLine < startLine) std::swap(startLine, endLine);
        // Element 0 is the hidden head line; lines past the end are not there to copy.
        const int first = std::max(startLine, 1);
        const int last = std::min(endLine, lines.Count() - 1);
        for (int line = first; line <= last; ++line) {
            lines.Select(line);
            selected.AppendNew();
            selected.Current() = lines.Current().text;
        }
    }
    // Convert removes the lines it skips from the list it is given; that is the local copy here,
    // so the editor's text keeps them.
    QMSpreadsheetExport export_(notation, &selected);
    FormatStrObj converted;
    export_.Convert(converted);
    ZTPStr plain;
    converted.StripCodes(plain);
    return plain;
}
