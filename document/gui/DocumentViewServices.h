#pragma once
// What the document asks of its view: the view gathers its windows' state before a save, keeps
// the editors' undo lists and modified flags, and builds its windows after an open. The
// application's view implements it; the document finds it as its first view.

#include "document/DiagDataArrObj.h"

#include <wx/string.h>

#include <cstdint>

class DocumentViewServices {
public:
    virtual ~DocumentViewServices() = default;

    // Fills the document's function list, editor state, pictures and equations windows from
    // the live windows, and lists each diagram window's own record in diagrams.
    virtual void StoreViewState(DiagDataPtArrObj& diagrams) = 0;
    // Empties the undo lists of the function editor and of every equations window and clears
    // their modified flags.
    virtual void ResetUndo() = 0;
    // Whether the function editor holds unsaved changes.
    virtual bool IsEditorModified() const = 0;
    // Makes the windows from the document's data and empties its window lists; with
    // newDiagram a default diagram is added. Called by the document manager after an open;
    // false when the user cancelled a long build (the document is then closed again).
    virtual bool BuildDocumentWindows(bool newDiagram) = 0;
    // While the document's file at path is read: bytes read of its size.
    virtual void ReportReading(const wxString& path, std::uint64_t done, std::uint64_t size) = 0;
};
