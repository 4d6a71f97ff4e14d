#pragma once
// Runs the real program in an unattended check (QM_RUN_CHECK) with its own settings folder and
// collects what it left behind.

#include <wx/string.h>

#include <string>
#include <vector>

struct ProgramRun {
    int exitCode = -1;
    std::string errors;  // the standard error stream
    bool screenshot = false;
};

// Starts the program with the arguments in the folder `work`, with XDG_CONFIG_HOME and
// XDG_DATA_HOME (the toolkit's recently used files) set to `config`
// and the further `environment` ("NAME=value ..."); a screenshot goes to `work`/shot.png. The
// run is ended after `seconds`. `program` is the build tree's unless given.
ProgramRun RunProgram(const std::vector<std::string>& args, const wxString& work,
                      const wxString& config, int seconds = 120,
                      const std::string& environment = {}, const wxString& program = QM_PROGRAM);
