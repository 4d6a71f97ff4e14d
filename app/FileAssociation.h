#pragma once
// The association of the document extension ".mcx" with this program: a fixed table of keys
// and values, written front to back by RegisterFileType and deleted back to front by
// UnregisterFileType through an AssociationStore. A failing key or value is reported (the
// messages are not translated: this runs before a language is chosen) and the run goes on with
// the next entry.

#include "platform/desktop/AssociationStore.h"

#include <wx/string.h>

#include <string>
#include <vector>

struct AssociationEntry {
    const char* key;
    const char* valueName;  // null: the key's default value
    const char* value;      // null: the key is only created
};

class FileAssociation {
public:
    static const std::vector<AssociationEntry>& Table();
    // "$p" at the start of a value stands for the program path quoted as one argument of a
    // desktop command line, "$P" for the path as it is; other values are taken unchanged.
    static wxString ExpandValue(const wxString& value, const wxString& programPath);
    // The program's icon (0) or the document icon (1) as a 48 x 48 PNG file; empty for other
    // numbers. Needs the compiled-in resources and the PNG handler.
    static std::string IconPng(int index);
};

// Both return true when every step succeeded. programPath must be absolute.
bool RegisterFileType(AssociationStore& store, const wxString& programPath, const AssociationReport& report);
bool UnregisterFileType(AssociationStore& store, const AssociationReport& report);

// True when the key was created or opened; false after "Error registring key" with the key
// name as caption.
bool CreateAssociationKey(AssociationStore& store, const wxString& key, const AssociationReport& report);
// False after "Error setting key" with the value name as caption.
bool SetAssociationValue(AssociationStore& store, const wxString& key, const wxString& name,
                         const wxString& value, const AssociationReport& report);
