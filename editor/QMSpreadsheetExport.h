#pragma once
// Turns function lines into two rows of spreadsheet cells: one column per function or label,
// the names in the first row and the formulas in the second. A reference to a label or a
// variable becomes a reference to the formula cell of its column (a column is added for one no
// line defines), a built-in becomes the spreadsheet's function of the same meaning, and one
// without such a function is marked "?NAME?" so that the spreadsheet shows the cell as faulty.

#include "editor/FormatStrObj.h"
#include "expr/FastString.h"
#include "expr/ZTStrListObj.h"
#include "expr/ZahlFormatObj.h"

class QMSpreadsheetExport : public ZahlFormatObj {
public:
    // The lines are not owned; Convert removes the lines it skips (blank, comment and page-break
    // lines) from them.
    QMSpreadsheetExport(const NumListFormat& format, ZTStrListObj* lines);

    // out = the name row and the formula row, cells separated by tabs, each row ended by
    // "\r\n"; empty when no line is left. Format codes of the lines are carried over unchanged.
    int Convert(FormatStrObj& out);

    // The column letters of column k (from 0): A to Z, AA to ZZ, AAA and so on.
    static void AppendColumnLetters(ZTPStr& target, unsigned k);

private:
    struct Columns;

    void SplitLines(Columns& columns);
    void ConvertTerm(const wchar_t* term, ZTPStr& formula, Columns& columns) const;
    void AppendNumber(const wchar_t* term, unsigned& i, ZTPStr& formula) const;
    static void AppendReference(const ZTPStr& reference, ZTPStr& formula, Columns& columns);

    ZTStrListObj* lines_;
};
