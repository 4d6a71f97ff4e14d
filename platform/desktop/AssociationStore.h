#pragma once
// Where the association of the document file type is kept, seen as a tree of keys with named
// values (the default value of a key has the empty name; key names separate their levels by
// '\'). The program's registration writes and removes its table through this interface; tests
// put a recording store in its place.

#include <wx/string.h>

#include <functional>

// Shows one failure: the text and the caption of its message box.
using AssociationReport = std::function<void(const wxString& text, const wxString& caption)>;

class AssociationStore {
public:
    virtual ~AssociationStore() = default;

    // Creates the key, or opens it when it exists.
    virtual bool CreateKey(const wxString& key) = 0;
    // Sets a value of a created key, replacing an earlier one.
    virtual bool SetValue(const wxString& key, const wxString& name, const wxString& value) = 0;
    virtual void CloseKey(const wxString& key) { (void)key; }
    // Deletes an existing key; false when there is none.
    virtual bool DeleteKey(const wxString& key) = 0;
    // Makes the changes take effect, reporting each failure; false after any.
    virtual bool Finish(const AssociationReport& report) = 0;
};
