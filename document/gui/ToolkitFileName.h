#pragma once
// File names between the program and the GUI toolkit. The program holds a name as
// FileSystemName's wide text, which keeps every byte of it. The toolkit holds names its own way
// (in its file dialogs, recent-files list, dropped files and settings), and its text of a name
// that is not valid UTF-8 means other bytes to the program's readers and writers. Every name
// crosses here, through the bytes both sides agree on.

#include <wx/string.h>

class ToolkitFileName {
public:
    // The program's name for a name the toolkit gave; unchanged when the toolkit's converter
    // cannot give its bytes.
    static wxString FromToolkit(const wxString& name);
    // The toolkit's name for the program's name; unchanged when no file can have the name.
    static wxString ToToolkit(const wxString& name);
    // The name as text to show: bytes that are not text appear as U+FFFD.
    static wxString ForDisplay(const wxString& name);
};
