/*
 * Starts an external program to show an address, through a replaceable launcher object. Current
 * returns the installed launcher or, if there is none, a built-in one. Run takes a ready argument
 * list such as BrowserCommandArguments builds, and checks the program before starting it. Both
 * opening methods silence the toolkit's log, so the return value is the report of failure.
 */
#include "controls/BrowserLauncher.h"

#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace {

BrowserLauncher*& InstalledLauncher() {
    static BrowserLauncher* launcher = nullptr;
    return launcher;
}

// wxExecute reports success for a program that is then not found, so look for it first.
bool IsRunnable(const wxString& program) {
    if (program.empty()) return false;
    wxString path = program;
    // A bare name is looked up on PATH; a name with a separator is used as the path it is.
    if (program.Find(wxFILE_SEP_PATH) == wxNOT_FOUND) {
        wxPathList searchPath;
        searchPath.AddEnvList("PATH");
        path = searchPath.FindAbsoluteValidPath(program);
        if (path.empty()) return false;
    }
    // Directories usually carry the execute permission too, so they are ruled out separately.
    return wxFileName::IsFileExecutable(path) && !wxFileName::DirExists(path);
}

}  // namespace

// A failure is the caller's to report: the toolkit's own error box would come on top of it.
bool BrowserLauncher::OpenWithDefaultBrowser(const wxString& address) {
    wxLogNull quiet;
    return wxLaunchDefaultBrowser(address);
}

bool BrowserLauncher::Run(const std::vector<wxString>& arguments) {
    if (arguments.empty() || !IsRunnable(arguments.front())) return false;
    std::vector<const wchar_t*> argv;
    for (const wxString& argument : arguments) argv.push_back(argument.wc_str());
    // wxExecute finds the end of the array by this null pointer.
    argv.push_back(nullptr);
    wxLogNull quiet;
    return wxExecute(argv.data(), wxEXEC_ASYNC) > 0;
}

BrowserLauncher& BrowserLauncher::Current() {
    static BrowserLauncher system;
    return InstalledLauncher() ? *InstalledLauncher() : system;
}

// Ownership stays with the caller: the launcher must outlive its installation. The result is null
// if the built-in one was in use, so passing it back restores either state.
BrowserLauncher* BrowserLauncher::Install(BrowserLauncher* launcher) {
    BrowserLauncher* previous = InstalledLauncher();
    InstalledLauncher() = launcher;
    return previous;
}

bool IsOpenableAddress(const wxString& address) {
    wxString lower = address.Lower();
    return lower.StartsWith("http://") || lower.StartsWith("https://") ||
           lower.StartsWith("mailto:");
}

std::vector<wxString> BrowserCommandArguments(const wxString& command, const wxString& address) {
    wxArrayString words = wxCmdLineParser::ConvertStringToArgs(command, wxCMD_LINE_SPLIT_UNIX);
    std::vector<wxString> arguments(words.begin(), words.end());
    // Appended after the splitting, so spaces or quotes in the address cannot break it up: viewer
    // -n "a b" gives three words and the address is the fourth.
    arguments.push_back(address);
    return arguments;
}
