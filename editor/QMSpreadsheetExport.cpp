#include "editor/QMSpreadsheetExport.h"

#include "expr/BuiltinFunctionTable.h"
#include "expr/TermText.h"

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <string>
#include <unordered_map>

namespace {

// Comment, text and page-break lines start with a blank or a control character.
bool IsSkippedLine(const ZTPStr& line) { return static_cast<std::uint32_t>(line[0]) <= 32; }

void Append(ZTStrListObj& list, const wchar_t* text) {
    list.AppendNew();
    list.Current() = text;
}

void AppendRow(ZTPStr& out, const ZTStrListObj& cells) {
    const int count = cells.Count();
    int k = 0;
    for (const ZTPStr& cell : cells) {
        out.Append(cell);
        out.Append(++k < count ? L"\t" : L"\r\n");
    }
}

// A tab inside a line would split its cell: it is read as a blank. A format code's size
// character is no tab, whatever its value.
ZTPStr TabsAsBlanks(const ZTPStr& line) {
    ZTPStr text(line);
    const unsigned length = text.Length();
    for (unsigned i = 0; i < length;) {
        const unsigned code = FormatStrObj::CodeLengthAt(line.c_str(), length, i);
        if (code > 0) {
            i += code;
            continue;
        }
        if (line[i] == L'\t') text.SetAt(i, L' ');
        ++i;
    }
    return text;
}

// The text as CompareNoCase compares it.
std::wstring Folded(const wchar_t* text) {
    std::wstring folded;
    for (; *text; ++text) folded += static_cast<wchar_t>(std::towupper(*text));
    return folded;
}

}  // namespace

// One entry per column in each list. Every label and variable of every term looks up its
// column, so the columns are kept in a table by name instead of searching the list each time.
struct QMSpreadsheetExport::Columns {
    ZTStrListObj names;
    ZTStrListObj formulas;  // the terms, then the converted formulas
    std::unordered_map<std::wstring, int> lastColumn;

    void Add(const wchar_t* name, const wchar_t* term) {
        lastColumn[Folded(name)] = names.Count();  // the last column of a name counts
        Append(names, name);
        Append(formulas, term);
    }
    int Find(const wchar_t* name) const {
        const auto found = lastColumn.find(Folded(name));
        return found == lastColumn.end() ? -1 : found->second;
    }
};

QMSpreadsheetExport::QMSpreadsheetExport(const NumListFormat& format, ZTStrListObj* lines)
    : ZahlFormatObj(format), lines_(lines) {}

void QMSpreadsheetExport::AppendColumnLetters(ZTPStr& target, unsigned k) {
    // Bijective base 26: after Z comes AA, after ZZ comes AAA.
    wchar_t letters[8];
    int n = 0;
    for (unsigned long long rest = k + 1ull; rest > 0; rest /= 26) {
        --rest;
        letters[n++] = static_cast<wchar_t>(L'A' + rest % 26);
    }
    while (n > 0) target.AppendChar(letters[--n]);
}

int QMSpreadsheetExport::Convert(FormatStrObj& out) {
    Columns columns;
    SplitLines(columns);
    // Converting a term may add columns; the walk reaches them too.
    for (int k = 0; k < columns.formulas.Count(); ++k) {
        const ZTPStr term = columns.formulas[k];
        ZTPStr formula(L"=");
        ConvertTerm(term, formula, columns);
        columns.formulas[k] = formula;
    }
    out.Clear();
    AppendRow(out, columns.names);
    AppendRow(out, columns.formulas);
    return 0;
}

void QMSpreadsheetExport::SplitLines(Columns& columns) {
    if (!lines_) return;
    // The kept lines replace the list in one go: deleting from it one by one would walk it
    // from the start each time.
    ZTStrListObj kept;
    for (const ZTPStr& line : *lines_) {
        if (IsSkippedLine(line)) continue;
        kept.AppendNew();
        kept.Current() = line;
        const ZTPStr plain = TabsAsBlanks(line);
        const wchar_t* text = plain.c_str();
        const int equals = FindLastTopLevelEquals(text);
        ZTPStr name;
        unsigned termStart = 0;
        if (equals < 0) {
            name = text;
        } else {
            unsigned end = static_cast<unsigned>(equals);
            while (end > 0 && text[end - 1] == L' ') --end;
            name.Append(text, end);
            termStart = static_cast<unsigned>(equals) + 1;
        }
        while (text[termStart] == L' ') ++termStart;
        if (name[0] != L'[') {
            name.Insert(0, L"[");
            name.AppendChar(L']');
        }
        columns.Add(name, text + termStart);
    }
    *lines_ = kept;
}

void QMSpreadsheetExport::ConvertTerm(const wchar_t* term, ZTPStr& formula, Columns& columns) const {
    const wchar_t decimalPoint = DecimalSeparator[0];
    const unsigned length = static_cast<unsigned>(std::wcslen(term));
    unsigned i = 0;
    // Every branch below moves i on by at least one character.
    for (;;) {
        SkipBlanksAndStrings(term, i);
        const wchar_t c = term[i];
        if (c == 0) return;
        if (const unsigned n = FormatStrObj::CodeLengthAt(term, length, i)) {
            // A code is carried over whole: its flag and size characters are no term text.
            formula.Append(term + i, n);
            i += n;
            continue;
        }
        const unsigned char index = LookupBuiltinName(i, term);
        if (index == BuiltinNone) {
            if (c == L'[') {
                const unsigned start = i;
                while (term[i] && term[i] != L']') ++i;
                if (term[i]) ++i;
                ZTPStr label;
                label.Append(term + start, i - start);
                AppendReference(label, formula, columns);
            } else if (IsDigit(c) || (decimalPoint != 0 && c == decimalPoint)) {
                AppendNumber(term, i, formula);
            } else {
                formula.AppendChar(c == L'\\' ? L'/' : c);
                ++i;
            }
            continue;
        }
        const BuiltinFunctionRec& builtin = BuiltinFunctionTable[index];
        if (std::wcscmp(builtin.SpreadsheetName, L"$") == 0) {
            AppendReference(builtin.Name, formula, columns);
        } else if (std::wcscmp(builtin.SpreadsheetName, L"ERROR") == 0) {
            formula.AppendChar(L'?');
            formula.Append(builtin.Name);
            formula.AppendChar(L'?');
        } else {
            formula.Append(builtin.SpreadsheetName);
        }
    }
}

void QMSpreadsheetExport::AppendNumber(const wchar_t* term, unsigned& i, ZTPStr& formula) const {
    unsigned pos = i;
    int error = 0;
    const double value = ReadNumber(term, pos, error);
    if (error == 0 && std::isfinite(value) && pos > i) {
        // All the digits a double holds, so the spreadsheet computes what the program does;
        // the number's own text may hold unit letters or fractions a spreadsheet cannot read.
        ZTPStr text;
        FormatValue(text, value, 6, 0);
        formula.Append(text);
        i = pos;
        return;
    }
    // Not a number the program reads (too many digits, a broken exponent or fraction): copied
    // as written, digits and separators included, so nothing of it is lost or reread.
    const wchar_t decimalPoint = DecimalSeparator[0];
    unsigned end = i + 1;
    while (IsDigit(term[end]) || (decimalPoint != 0 && term[end] == decimalPoint)) ++end;
    if (pos > end) end = pos;
    formula.Append(term + i, end - i);
    i = end;
}

void QMSpreadsheetExport::AppendReference(const ZTPStr& reference, ZTPStr& formula,
                                          Columns& columns) {
    int column = columns.Find(reference);
    if (column < 0) {
        // Nothing selected defines it: a column of its own with the value 1.
        column = columns.names.Count();
        columns.Add(reference, L"1");
    }
    AppendColumnLetters(formula, static_cast<unsigned>(column));
    formula.AppendChar(L'2');
}
