/*
 * Turns lines of text into entries of a function list, either from the lines inside a legacy
 * document or from a separate function file. Both ways start the list with a placeholder at
 * element 0 and cut each line with SplitDefinition. Only the document way can go on to
 * AnalyseLabel, which separates parameters and adds brackets; the file way leaves labels as
 * written.
 */
#include "document/LegacyFunctionLines.h"

#include "document/LegacyInput.h"
#include "document/QMDaten.h"
#include "expr/LineSource.h"
#include "expr/ParserObj.h"
#include "expr/TermText.h"
#include "expr/WideText.h"
#include "platform/FileSystemName.h"

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// A function file whose first line begins with this text has a two-line header.
const char ProgramName[] = "Quarvelmatix";
constexpr std::size_t FunctionFileLineLength = 1999;

// The range starts at 1, so a terminating zero does not count as a comment character.
bool IsCommentLine(const ZTPStr& line) { return line[0] >= 0x01 && line[0] <= 0x20; }

// Splits a definition line into label and term; the label keeps what it has (no brackets).
void SplitDefinition(const ZTPStr& line, CpxObj& entry) {
    // A comment is kept whole in the label, leading blank included, and the term is not touched.
    if (IsCommentLine(line)) {
        entry.Label = line;
        return;
    }
    const int equals = FindLastTopLevelEquals(line.c_str());
    if (equals < 0) {
        entry.Term = line;
        return;
    }
    // For "y = 2*x" the sign is at index 2: blanks after it are skipped, giving the term "2*x",
    // and blanks before it are dropped, giving the label "y".
    const wchar_t* term = line.c_str() + equals + 1;
    while (*term == L' ') ++term;
    entry.Term = term;
    int labelEnd = equals;
    while (labelEnd > 0 && line[labelEnd - 1] == L' ') --labelEnd;
    entry.Label.Clear();
    entry.Label.Append(line.c_str(), static_cast<unsigned>(labelEnd));
}

// A definition's label analysed as a document line: parameter list split off, then bracketed.
void AnalyseLabel(CpxObj& entry) {
    // "f(a,b)" has its list at index 1, so it ends as label "[f]" with parameters "([a],[b])". A
    // list at index 0 would leave no name and is not split off.
    const int open = ParserObj::FindParameterList(entry.Label.c_str());
    if (open > 0) {
        entry.Parameters = entry.Label.c_str() + open;
        NormalizeParameterText(entry.Parameters);
        ZTPStr label;
        label.Append(entry.Label.c_str(), static_cast<unsigned>(open));
        entry.Label = label;
    }
    if (entry.Label.Length() > 0 && entry.Label[0] != L'[') {
        ZTPStr bracketed(L"[");
        bracketed.Append(entry.Label);
        bracketed.AppendChar(L']');
        entry.Label = bracketed;
    }
}

// One line of a function file, at most FunctionFileLineLength characters; a longer line
// arrives in pieces. atEnd is set once the file has nothing more.
bool ReadFileLine(FILE* file, std::string& line, bool& atEnd) {
    line.clear();
    for (;;) {
        const int c = std::fgetc(file);
        if (c == EOF) {
            atEnd = true;
            // The end of the file is a success; only a read error gives false. A last line without
            // a line end is returned together with atEnd.
            return !std::ferror(file);
        }
        if (c == '\n') return true;
        if (c == '\r') {
            const int next = std::fgetc(file);
            if (next != '\n' && next != EOF) std::ungetc(next, file);
            return true;
        }
        line += static_cast<char>(c);
        if (line.size() == FunctionFileLineLength) {
            // Swallows a line end right behind a full piece; otherwise a line of exactly 1999
            // characters would be followed by an extra empty one.
            const int next = std::fgetc(file);
            if (next == '\r') {
                const int after = std::fgetc(file);
                if (after != '\n' && after != EOF) std::ungetc(after, file);
            } else if (next != '\n' && next != EOF) {
                std::ungetc(next, file);
            }
            return true;
        }
    }
}

}  // namespace

void NormalizeParameterText(ZTPStr& text) {
    ParserObj parser(DefaultNumListFormat);
    ParamsObj params;
    if (!parser.SplitParameters(text.c_str(), &params)) return;
    ZTPStr normal(L"(");
    for (std::size_t i = 0; i < params.Names.size(); ++i) {
        if (i > 0) normal.AppendChar(L',');
        normal.Append(params.Names[i]);
    }
    normal.AppendChar(L')');
    text = normal;
}

void ReadLegacyFunctionLines(FunctionArrObj& list, long long count, LegacyInput& input, bool raw,
                             ZTPStr* postProcTerm) {
    list.DeleteAll();
    list.AppendNew();
    std::string bytes;
    for (long long k = 0; k < count && input.ReadLine(bytes); ++k) {
        const ZTPStr line = MultiByteToWide(bytes.c_str());
        list.AppendNew();
        CpxObj& entry = list.Current();
        SplitDefinition(line, entry);
        // Without this a comment would be bracketed like a label.
        if (IsCommentLine(line)) continue;
        if (!raw) AnalyseLabel(entry);
        // The plain spelling occurs with raw, the bracketed one after AnalyseLabel. The line also
        // stays in the list as an entry.
        if (postProcTerm && (entry.Label == L"PostProc" || entry.Label == L"[PostProc]"))
            *postProcTerm = entry.Term;
    }
}

bool ReadFunctionFile(QMDaten& data, const wchar_t* path) {
    FunctionArrObj& list = *data.Functions;
    const int noted = list.Index();
    list.DeleteAll();
    list.AppendNew();

    std::string name;
    FILE* file = FileSystemName::ToBytes(path, name) ? FileLineSource::OpenRegularFile(name.c_str()) : nullptr;
    // By now the old functions are gone and only the placeholder is left.
    if (!file) return false;
    std::string line;
    bool atEnd = false;
    bool ok = ReadFileLine(file, line, atEnd);
    if (ok && line.compare(0, sizeof ProgramName - 1, ProgramName) == 0) {
        // Reads two lines on, so the second is dropped and the third becomes the first definition.
        ok = ReadFileLine(file, line, atEnd) && ReadFileLine(file, line, atEnd);
    }
    // Both conditions are needed: a last line without a line end still becomes an entry, and blank
    // lines in the middle do not stop the loop.
    while (ok && !(line.empty() && atEnd)) {
        list.AppendNew();
        SplitDefinition(MultiByteToWide(line.c_str()), list.Current());
        ok = ReadFileLine(file, line, atEnd);
    }
    std::fclose(file);
    if (!ok) return false;
    // The new list may be shorter than the old one, so the former position is selected only if it
    // still exists.
    if (noted < list.Count()) list.Select(noted);
    return true;
}
