#pragma once
// What a start asks for, decided from the command line alone so that it can be checked without
// a display: a registration run, a document to open, or a new document (optionally in
// single-value mode).

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>
#include <vector>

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

    // The toolkit drops an argument that is not text in the locale's encoding, and a file name
    // may be any bytes: main() keeps the arguments as given.
    static void Keep(int argc, const char* const* argv);
    // The arguments the toolkit left (it takes its own options out), as file names read from
    // the kept bytes; the toolkit's own list when nothing was kept.
    static wxArrayString AsFileNames(const wxArrayString& toolkit);
    // The same for given bytes: an argument stays when the toolkit has it next or could not
    // read it at all.
    static wxArrayString AsFileNames(const std::vector<std::string>& given, const wxArrayString& toolkit);
};
