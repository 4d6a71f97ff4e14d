#pragma once
// What a benchmark reads of the process's own memory: the resident bytes now ("VmRSS:") or at
// their peak ("VmHWM:"), and a fresh start of that peak.

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

inline double ResidentBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, std::strlen(field), field) == 0)
            return std::strtod(line.c_str() + std::strlen(field), nullptr) * 1024;
    return 0;
}

// The peak starts afresh at what the process holds now.
inline void ResetResidentPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}
