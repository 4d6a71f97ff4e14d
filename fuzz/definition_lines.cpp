// Editor lines from outside (typed, pasted, read from a document) split into definitions: the
// pieces always come from the line, the collection keeps entry k for line k, and the caret of
// an error never leaves its line.

#include "app/CalcErrorReport.h"
#include "app/FunctionCollector.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Bytes above 0x7F stand for the characters that matter to definitions.
const wchar_t Specials[] = L"\x000C=()[]\"' !\t;";

// Calls abort itself rather than assert, so a broken rule still stops the run when NDEBUG is
// defined.
void Check(bool condition) {
    if (!condition) std::abort();
}

// Starts with one line, so back() is valid and empty input gives one empty line. A trailing line
// feed leaves an empty last line: "a" and a line feed give two lines.
std::vector<std::wstring> Lines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::wstring> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned b = data[i];
        if (b == '\n') {
            lines.emplace_back();
        } else if (b == 0) {
            // A zero would end the text early once c_str() is passed on, and line.size() would no
            // longer match.
            continue;
        } else if (b > 0x7F) {
            // The -1 leaves out the terminating null, so 12 characters remain: byte 0x85 is 133,
            // 133 % 12 is 1, which picks '='.
            lines.back() += Specials[b % (sizeof(Specials) / sizeof(wchar_t) - 1)];
        } else {
            lines.back() += static_cast<wchar_t>(b);
        }
    }
    return lines;
}

void CheckSplit(const std::wstring& line, bool functionEditor) {
    CpxObj entry;
    SplitDefinitionLine(line.c_str(), entry, functionEditor);
    const std::wstring name(entry.Label.c_str());
    const std::wstring parameters(entry.Parameters.c_str());
    const std::wstring term(entry.Term.c_str());
    const unsigned start = DefinitionTermStart(line.c_str());
    // Must come before the compare below, which throws if start lies past the end of the line.
    Check(start <= line.size());
    // The term is the whole rest of the line from start, unless the label has taken the entire
    // line.
    Check(line.compare(start, std::wstring::npos, term) == 0 || name == line);
    Check(line.compare(0, name.size() + parameters.size(), name + parameters) == 0);
    if (!functionEditor) Check(parameters.empty());

    FormatStrObj text(line.c_str());
    const unsigned visible = text.VisibleLength();
    for (int position : {-1, 0, 1, 7, static_cast<int>(term.size()), 1 << 30})
        Check(ErrorCaretPosition(5, text, position) <= 5 + visible);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::wstring> lines = Lines(data, size);
    BruchArrObj editor;
    editor.DeleteAll();
    // This entry stands ahead of the lines, which therefore count from 1.
    editor.AppendNew();
    for (const auto& line : lines) {
        CheckSplit(line, true);
        CheckSplit(line, false);
        editor.AppendNew();
        editor.Current().text = line.c_str();
    }
    FunctionArrObj list;
    CollectScope scope;
    scope.caretLine = static_cast<int>(size % 7);
    CollectFunctions(list, editor, scope);
    // Entry 0 plus one for each line, except that an empty last line adds none: "a=1" expects 2,
    // and so does "a=1" with a line feed after it.
    const int expected = static_cast<int>(lines.size()) + (lines.back().empty() ? 0 : 1);
    Check(list.Count() == expected);

    HiParamRec hi;
    hi.Mode = static_cast<int>(size % 6);
    hi.Label = L"a";
    const ParserObj notation(ZahlFormatObj::NumListFormat(L";", L".", 1));
    for (int k = 1; k < list.Count(); ++k) {
        list.Select(k);
        ZTPStr name;
        GetCurrentFunctionName(list, name);
        const ZTPStr graph = GraphNameOfCurrentFunction(list, hi, notation);
        Check(std::wstring(FunctionNameOfGraph(graph.c_str(), hi, notation).c_str()) == name.c_str());
    }
    return 0;
}
