/*
 * Builds one shell command that runs a program in a given folder under a time limit, waits for it,
 * then gathers the exit code, the standard error text and whether a screenshot file exists.
 */
#include "ProgramRun.h"

#include <wx/ffile.h>
#include <wx/filefn.h>

#include <cstdlib>
#include <sys/wait.h>

namespace {

// Wraps the text in single quotes so the shell expands nothing in it. An inner quote closes the
// string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& args, const wxString& work,
                      const wxString& config, int seconds, const std::string& environment,
                      const wxString& program) {
    const std::string shot = (work + "/shot.png").ToStdString();
    const std::string errors = (work + "/errors.txt").ToStdString();
    std::string command = "cd " + Quoted(work.ToStdString()) + " && XDG_CONFIG_HOME=" +
                          Quoted(config.ToStdString()) + " XDG_DATA_HOME=" + Quoted(config.ToStdString()) +
                          " QM_RUN_CHECK=" + Quoted(shot) +
                          " " + environment + " timeout " + std::to_string(seconds) + " " +
                          Quoted(program.ToStdString());
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command += " 2> " + Quoted(errors) + " > /dev/null";

    ProgramRun run;
    const int status = std::system(command.c_str());
    // A run that overstays ends with timeout's own code 124; -1 means the shell did not exit
    // normally.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    wxFFile file(errors, "rb");
    wxString text;
    if (file.IsOpened()) file.ReadAll(&text);
    run.errors = text.ToStdString();
    run.screenshot = wxFileExists(shot);
    return run;
}
