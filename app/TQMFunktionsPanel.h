#pragma once
// The function catalogue: a tool panel at the left of a document window that lists the
// language's built-in functions, constants, variables and operators by category, with the
// labels of the current editor, describes the chosen one and inserts it as a call template
// whose arguments are selected, ready to be overtyped.

#include <wx/panel.h>
#include <wx/weakref.h>

#include <cstdint>

class TQMView;
class wxCommandEvent;

class TQMFunktionsPanel : public wxPanel {
public:
    // options: the application's options when the panel is made (only the lower-case choice
    // is read).
    TQMFunktionsPanel(std::uint32_t options, TQMView* view);

    // After the layout "pnlFunktionen" was loaded into the panel.
    void InitControls();
    void FillFunctionList(int category);

private:
    void OnCategorySelected(wxCommandEvent& event);
    void OnFunctionSelected(wxCommandEvent& event);
    void OnInsert(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnSelectionChanged(wxCommandEvent& event);
    void ShowDescription(const wxString& text);
    bool LowerCase() const;

    std::uint32_t options_;
    // The panel goes with the document's frame, after the view: held weakly.
    wxWeakRef<TQMView> view_;

    wxDECLARE_EVENT_TABLE();
};
