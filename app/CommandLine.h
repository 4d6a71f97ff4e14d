#pragma once
// What a start asks for, decided from the command line alone so that it can be checked without
// a display: a registration run, a document to open, or a new document (optionally in
// single-value mode).

#include <wx/arrstr.h>
#include <wx/string.h>

struct StartRequest {
    enum class Kind { Normal, Register, Unregister };

    Kind kind = Kind::Normal;
    // The first argument (the program path), unchanged; registration runs hand it on.
    wxString programPath;
    // The document to open; empty means a new empty document.
    wxString documentPath;
    // "/t": the new document starts with the single-value panel.
    bool singleValue = false;

    bool IsRegistration() const { return kind != Kind::Normal; }
};

class CommandLine {
public:
    // args[0] is the program path. Only the last argument can ask for a registration run (and
    // only when another argument stands before it); only args[1] can name a document.
    static StartRequest Decide(const wxArrayString& args);
    // ".mcx" is appended when the path holds no "." at all.
    static wxString WithDefaultExtension(const wxString& path);
};
