#pragma once
// Function lists for parser tests: entry 0 is the placeholder, then one entry per definition.

#include "expr/FunctionArrObj.h"

#include <initializer_list>

struct TestEntry {
    const wchar_t* label;
    const wchar_t* parameters;
    const wchar_t* term;
    unsigned flags = 0;
};

inline void FillList(FunctionArrObj& list, std::initializer_list<TestEntry> entries) {
    list.DeleteAll();
    list.AppendNew();
    for (const TestEntry& e : entries) {
        list.AppendNew();
        list.Current().Label = e.label;
        list.Current().Parameters = e.parameters;
        list.Current().Term = e.term;
        list.Current().Flags = e.flags;
    }
}
