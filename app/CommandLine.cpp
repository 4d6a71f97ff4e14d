/*
 * Keeps the raw program arguments, turns them into file names and decides what the start is to do.
 * Keep must run before AsFileNames, which otherwise returns the toolkit's list unchanged. Decide
 * works on whatever list it is handed and touches no shared state.
 */
#include "app/CommandLine.h"

#include "platform/FileSystemName.h"

#include <wx/strconv.h>

namespace {

// Built at first use, so it does not depend on the order in which static objects are set up.
std::vector<std::string>& KeptArguments() {
    static std::vector<std::string> kept;
    return kept;
}

}  // namespace

StartRequest CommandLine::Decide(const wxArrayString& args) {
    StartRequest request;
    if (args.empty()) return request;
    request.programPath = args[0];
    if (args.size() >= 2) {
        // Exact and case-sensitive: "/REG" is a document name.
        if (args.Last() == "/reg") {
            request.kind = StartRequest::Kind::Register;
            return request;
        }
        if (args.Last() == "/unreg") {
            request.kind = StartRequest::Kind::Unregister;
            return request;
        }
        if (args[1] == "/t") request.singleValue = true;
        else request.documentPath = WithDefaultExtension(args[1]);
    }
    return request;
}

wxString CommandLine::WithDefaultExtension(const wxString& path) {
    return path.Contains(".") ? path : path + ".mcx";
}

void CommandLine::Keep(int argc, const char* const* argv) {
    // Copies the strings and replaces those kept before.
    KeptArguments().assign(argv, argv + argc);
}

wxArrayString CommandLine::AsFileNames(const wxArrayString& toolkit) {
    return KeptArguments().empty() ? toolkit : AsFileNames(KeptArguments(), toolkit);
}

wxArrayString CommandLine::AsFileNames(const std::vector<std::string>& given, const wxArrayString& toolkit) {
    wxArrayString args;
    std::size_t next = 0;
    for (const std::string& arg : given) {
        const wxString read(arg.c_str(), wxConvLocal);
        const wxString name(FileSystemName::ToWide(arg));
        // A conversion that fails gives an empty string, so an empty result from a non-empty
        // argument marks bytes the locale cannot read.
        const bool readable = arg.empty() || !read.empty();
        // Both lists run in the same order. Given "qm", "--opt", "a.mcx" and a toolkit list of
        // "qm", "a.mcx", the option is readable but not next, so it is dropped. An unreadable
        // argument is added without advancing next.
        if (next < toolkit.size() && (toolkit[next] == name || (readable && toolkit[next] == read)))
            ++next;
        else if (readable)
            continue;  // an option the toolkit took for itself
        args.Add(name);
    }
    return args;
}
