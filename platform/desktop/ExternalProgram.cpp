#include "platform/desktop/ExternalProgram.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace {

// A program that cannot be started is reported by the caller, in its own words; the toolkit's
// error box would come on top of that.
long Execute(const std::vector<wxString>& arguments, int flags) {
    wxLogNull quiet;
    std::vector<const wchar_t*> argv;
    for (const wxString& argument : arguments) argv.push_back(argument.wc_str());
    argv.push_back(nullptr);
    return wxExecute(argv.data(), flags);
}

}  // namespace

bool ExternalProgram::IsRunnable(const wxString& program) {
    if (program.empty()) return false;
    wxString path = program;
    if (program.Find(wxFILE_SEP_PATH) == wxNOT_FOUND) {
        wxPathList searchPath;
        searchPath.AddEnvList("PATH");
        path = searchPath.FindAbsoluteValidPath(program);
        if (path.empty()) return false;
    }
    return wxFileName::IsFileExecutable(path) && !wxFileName::DirExists(path);
}

bool ExternalProgram::Start(const std::vector<wxString>& arguments) {
    if (arguments.empty() || !IsRunnable(arguments.front())) return false;
    return Execute(arguments, wxEXEC_ASYNC) > 0;
}

int ExternalProgram::Run(const std::vector<wxString>& arguments) {
    if (arguments.empty() || !IsRunnable(arguments.front())) return -1;
    // No events while waiting: a registration run has no windows to serve.
    return static_cast<int>(Execute(arguments, wxEXEC_SYNC | wxEXEC_NOEVENTS));
}
