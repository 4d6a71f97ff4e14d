#pragma once
// Clock and subprocess timing shared by the solver benchmark's parts.

#include <chrono>
#include <cstdlib>
#include <string>

// The interpreter that runs the SymPy yardstick.
constexpr const char* Python = "/usr/bin/python3";

inline double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The wall time of one shell command; -1 when it fails.
inline double TimeCommand(const std::string& command) {
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    double elapsed = Seconds(std::chrono::steady_clock::now() - start);
    return status == 0 ? elapsed : -1.0;
}
