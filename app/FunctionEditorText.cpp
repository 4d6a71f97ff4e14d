/*
 * Writes a function list out as editor text and finds where the lines of such a text begin.
 */
#include "app/FunctionEditorText.h"

namespace FunctionEditorText {

std::wstring Build(const FunctionArrObj& functions)
{
    std::wstring text;
    bool placeholder = true;
    for (const CpxObj& entry : functions) {
        if (placeholder) {
            placeholder = false;
            continue;
        }
        text += entry.Label.c_str();
        text += entry.Parameters.c_str();
        if (!entry.Label.IsEmpty() && !entry.Term.IsEmpty()) text += L" = ";
        text += entry.Term.c_str();
        text += L"\r\n";
    }
    return text;
}

// A text ending in a line end has one more start, at its very end: "a\r\nbc\r\n" gives 0, 3 and 7.
// An empty text gives just 0.
std::vector<unsigned> LineStarts(const std::wstring& text)
{
    std::vector<unsigned> starts{0};
    for (size_t pos = text.find(L"\r\n"); pos != std::wstring::npos;
         pos = text.find(L"\r\n", pos + 2))
        starts.push_back(static_cast<unsigned>(pos + 2));
    return starts;
}

}  // namespace FunctionEditorText
