#pragma once
// A benchmark's single run goes in a process of its own, so that each starts from a fresh
// program: the child prints its figures on one line "run A B ...", which this reads back.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The figures of the child's last "run" line; false when the child failed or printed fewer.
inline bool ReadChildRun(const std::string& command, std::size_t count, std::vector<double>& figures) {
    FILE* child = popen(command.c_str(), "r");
    if (!child) return false;
    char line[512];
    bool found = false;
    while (std::fgets(line, sizeof line, child)) {
        if (std::strncmp(line, "run ", 4) != 0) continue;
        std::vector<double> read;
        char* at = line + 4;
        for (char* end = nullptr;; at = end) {
            const double value = std::strtod(at, &end);
            if (end == at) break;
            read.push_back(value);
        }
        if (read.size() >= count) {
            figures.assign(read.begin(), read.begin() + static_cast<long>(count));
            found = true;
        }
    }
    return pclose(child) == 0 && found;
}
