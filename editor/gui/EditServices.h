#pragma once
// What an editor needs of the application without knowing it. The application installs its
// own services at start-up; without them an editor makes what it needs itself, which is what
// tests and the editor's benchmarks use.

#include "expr/ZahlFormatObj.h"

#include <wx/dataobj.h>
#include <wx/gdicmn.h>

class wxMenu;
class wxWindow;
class TQMEdit;

// The name of the program's own clipboard format that marks text copied from an editor. Its
// one byte, 0x00, carries nothing but its presence.
extern const char* const TextDataFormatName;

class EditServices {
public:
    virtual ~EditServices() = default;

    // The registered format named TextDataFormatName.
    virtual wxDataFormat TextDataFormat() const;
    // The parent of tips that may reach beyond an editor and of the editor's dialogs: the
    // application's top window, null when there is none.
    virtual wxWindow* TopWindow() const;
    // A menu of the program's resource by name; null when it has none.
    virtual wxMenu* LoadMenu(const wxString& name) const;
    // The calculation menu, with the edit items in front when asked; null when there is none.
    virtual wxMenu* LoadCalcMenu(bool withEditItems) const;
    // The number notation a new editor writes: the user's when the application is set to use
    // it, else null for the program's own.
    virtual const ZahlFormatObj::NumListFormat* UserNumberFormat() const { return nullptr; }
    // Gives a dialog's new editor the application's scroll tracking and segment styles.
    virtual void PrepareDialogEditor(TQMEdit&) const {}
    // Shows the menu at a client point of the window until the user closes it.
    virtual void ShowPopupMenu(wxWindow& window, wxMenu& menu, const wxPoint& at) const;

    static EditServices& Current();
    // Null puts the default services back. The services are not owned.
    static void Install(EditServices* services);
};
