#pragma once
// Starts other programs from an argument vector, never through a shell, so that no part of an
// argument (a file name, a subject line) can become a command or an option of a shell.

#include <wx/string.h>

#include <vector>

class ExternalProgram {
public:
    // True when the program (a path, or a name looked up in PATH) exists and may be run.
    // wxExecute reports success for a program it then fails to find, so callers ask first.
    static bool IsRunnable(const wxString& program);
    // Starts the program without waiting; true when it could be started.
    static bool Start(const std::vector<wxString>& arguments);
    // Runs the program to its end; its exit status, or -1 when it could not be started.
    static int Run(const std::vector<wxString>& arguments);
};
