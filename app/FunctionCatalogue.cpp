/*
 * Supplies the function catalogue with its names, the text offered for a chosen name, and the
 * selection after insertion. Names come from the built-in function table and from the labels
 * gathered out of a function list. A chosen name is looked up in the table again to build its
 * argument placeholders, and a name not found there is treated as a label. The insertion step then
 * works on the offered text alone and finds the arguments by their parentheses.
 */
#include "app/FunctionCatalogue.h"

#include "expr/BuiltinFunctionTable.h"
#include "solver/CollectLabels.h"

#include <cwctype>

namespace {

// Converts character by character, so the length of the name never changes.
std::wstring ChangeCase(const wchar_t* text, bool lower) {
    std::wstring result(text);
    for (wchar_t& c : result) c = static_cast<wchar_t>(lower ? std::towlower(c) : std::towupper(c));
    return result;
}

// The catalogue lists entries 1 to 78: every named function and every operator.
constexpr int FirstListed = 1;
constexpr int LastListed = BuiltinCount - 1;

}  // namespace

std::vector<std::wstring> CatalogueNames(int category, bool lowerCase, const std::set<std::wstring>& labels) {
    std::vector<std::wstring> names;
    for (int n = FirstListed; n <= LastListed; ++n) {
        const BuiltinFunctionRec& entry = BuiltinFunctionTable[n];
        if (category == CategoryAll || category == entry.Category)
            names.push_back(lowerCase ? ChangeCase(entry.Name, true) : std::wstring(entry.Name));
    }
    // Labels are added in their own spelling; lowerCase affects only the built-in names.
    if (category == CategoryAll || category == CategoryLabels) names.insert(names.end(), labels.begin(), labels.end());
    return names;
}

CatalogueChoice ChooseCatalogueEntry(const std::wstring& listed, bool lowerCase,
                                     const std::wstring& listSeparator) {
    // The list may show lower-case names, so the name is turned to upper case for the comparison
    // with the table. The insertion still starts with the name as listed. With two arguments and
    // ";" as separator, "f" gives "f(Arg1;Arg2)".
    const std::wstring key = lowerCase ? ChangeCase(listed.c_str(), false) : listed;
    for (int n = FirstListed; n <= LastListed; ++n) {
        const BuiltinFunctionRec& entry = BuiltinFunctionTable[n];
        if (key != entry.Name) continue;
        CatalogueChoice choice{listed, entry.HelpText};
        if (entry.ArgCount > 0) {
            choice.insertion += L'(';
            for (int k = 1; k <= entry.ArgCount; ++k) {
                choice.insertion += L"Arg" + std::to_wstring(k);
                if (k < entry.ArgCount) choice.insertion += listSeparator;
            }
            choice.insertion += L')';
        }
        return choice;
    }
    return {listed, LabelHelpText};
}

CatalogueInsertion CatalogueInsertText(const std::wstring& selection, bool labelCategory) {
    // Both ends start behind the text, which is the caret position when there are no parentheses.
    // For "F(Arg1;Arg2)", 12 characters long, start becomes 2 and end 11, so exactly "Arg1;Arg2"
    // is selected.
    CatalogueInsertion insertion{selection, static_cast<int>(selection.size()), static_cast<int>(selection.size())};
    if (const size_t open = selection.find(L'('); open != std::wstring::npos) insertion.start = static_cast<int>(open) + 1;
    if (const size_t close = selection.rfind(L')'); close != std::wstring::npos) insertion.end = static_cast<int>(close);
    // A ")" without a "(" before it would put the end ahead of the start; the selection then
    // shrinks to a caret at start.
    if (insertion.end < insertion.start) insertion.end = insertion.start;
    if (labelCategory) {
        insertion.text = L"[" + selection + L"]";
        // The shift by 2 counts both added brackets: "U" has its caret at 1, and in "[U]" it lands
        // at 3, behind the closing bracket.
        insertion.start += 2;
        insertion.end += 2;
    }
    return insertion;
}

// Walks the list by selecting entry after entry and doesn't restore the current entry, so a caller
// that still needs it must select it again.
std::set<std::wstring> CatalogueLabels(FunctionArrObj& list) {
    // Entry 0 of a collected list stands for no line.
    LabelSet found;
    for (int i = 1; i < list.Count(); ++i) {
        if (!list.Select(i)) break;
        CollectLabels(list.Current().Label.c_str(), found, false);
        CollectLabels(list.Current().Term.c_str(), found, false);
    }
    std::set<std::wstring> labels;
    for (const ZTPStr& label : found) labels.emplace(label.c_str());
    return labels;
}
