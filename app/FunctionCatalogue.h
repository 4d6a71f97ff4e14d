#pragma once
// The display-free rules of the function catalogue: which names a category lists, what
// choosing a name offers for insertion, and which part of the inserted text ends up selected.

#include "expr/FunctionArrObj.h"

#include <set>
#include <string>
#include <vector>

// The names of the built-in entries of the category (0: all of them) in table order, in lower
// case when asked, followed for the categories "All" and "Labels" by labels.
std::vector<std::wstring> CatalogueNames(int category, bool lowerCase, const std::set<std::wstring>& labels);

// What choosing a listed name offers.
struct CatalogueChoice {
    std::wstring insertion;       // the name, with "(Arg1<sep>Arg2...)" for a function
    const wchar_t* description;  // untranslated; a listed name not in the table is a label
};
CatalogueChoice ChooseCatalogueEntry(const std::wstring& listed, bool lowerCase,
                                     const std::wstring& listSeparator);

// The text to insert and the selection relative to its start: the arguments between the first
// "(" and the last ")", else the caret behind the text; a label chosen in the "Labels" category
// goes in brackets with the caret behind them.
struct CatalogueInsertion {
    std::wstring text;
    int start = 0;
    int end = 0;
};
CatalogueInsertion CatalogueInsertText(const std::wstring& selection, bool labelCategory);

// The labels used on either side of the list's definitions, without brackets, ordered by code
// unit.
std::set<std::wstring> CatalogueLabels(FunctionArrObj& list);
