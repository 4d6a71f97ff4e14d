#pragma once
// The solver's SymPy corpus as the benchmarks read it: blocks of equations, each headed by the
// label to solve for and the labels to keep ("solve x keep y"), blocks apart by empty lines.

#include "expr/FunctionArrObj.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

struct CorpusSystem {
    std::wstring label, keep;
    std::vector<std::wstring> equations;
};

inline std::vector<CorpusSystem> ReadCorpus(const char* path) {
    std::vector<CorpusSystem> systems;
    std::ifstream in(path);
    bool open = false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            open = false;
        } else if (line[0] == '#') {
            continue;
        } else if (line.rfind("solve ", 0) == 0) {
            char label[64] = {}, keep[64] = {};
            std::sscanf(line.c_str(), "solve %63s keep %63s", label, keep);
            systems.push_back({std::wstring(label, label + std::strlen(label)),
                               std::wstring(keep, keep + std::strlen(keep)), {}});
            open = true;
        } else if (open) {
            systems.back().equations.emplace_back(line.begin(), line.end());
        }
    }
    return systems;
}

// The system's equations as the solver takes them: entry 0 empty, then one entry per line.
inline void FillEquations(FunctionArrObj& list, const CorpusSystem& system) {
    list.DeleteAll();
    list.AppendNew();
    for (const std::wstring& line : system.equations) {
        const std::size_t equals = line.rfind(L'=');
        list.AppendNew();
        list.Current().Label = line.substr(0, equals).c_str();
        list.Current().Term = equals == std::wstring::npos ? L"" : line.c_str() + equals + 1;
    }
}
