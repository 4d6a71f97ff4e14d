#include "app/CommandLine.h"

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
