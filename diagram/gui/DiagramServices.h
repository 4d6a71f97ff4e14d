#pragma once
// What a diagram window needs of the application around it: the status bar, message boxes,
// the top window and a few settings. The application installs its own implementation; until
// then a plain one serves (no status bar, message boxes over the top window). Tests install a
// fake.

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>

class wxMenu;
class wxWindow;

class DiagramServices {
public:
    virtual ~DiagramServices() = default;

    // Field 0, 1 or 2 of the main frame's status bar.
    virtual void SetStatusText(const wxString& text, int field);
    // Empties the field while it still shows this text (another window may have written since).
    virtual void ClearStatusText(int field, const wxString& shown);
    // A message box over the top window; returns the toolkit's answer (wxOK, wxYES, ...).
    virtual int ShowMessage(const wxString& text, const wxString& caption, long style);
    virtual wxWindow* GetTopWindow();
    // The number display mode of readouts (the application's Numberformat setting).
    virtual int NumberFormat() { return 0; }
    // Whether the zoom-in tool of the diagram tool bar is pressed.
    virtual bool IsZoomInToolChecked() { return false; }
    // The diagram menu (owned by the caller), with the edit items in front when asked; the
    // plain services load "menuDiagram" from the resource object in force.
    virtual wxMenu* LoadDiagramMenu(bool withEditItems);
    // Whether deleting graphs asks first when it cannot be undone (the deletion warning).
    virtual bool DeleteWarning() { return false; }
    // The symbol, option and style bits a new graph from values starts with.
    virtual void NewGraphDefaults(uint16_t& symbol, uint16_t& options, uint16_t& style);
    // The options of the graph save dialog, kept across its uses (and by the application
    // across runs).
    virtual int WriteFormat() { return writeFormat_; }
    // How far the page a window stands on is scrolled: the window's place on the page is its
    // position plus this.
    virtual wxPoint PageScrollOffset(wxWindow& page);
    virtual void SetWriteFormat(int flags) { writeFormat_ = flags; }

private:
    int writeFormat_ = 0;
};

// The services in force; never null.
DiagramServices& GetDiagramServices();
// Installs services (not owned; null brings back the plain ones). Returns the previous ones.
DiagramServices* SetDiagramServices(DiagramServices* services);
