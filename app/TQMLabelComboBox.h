#pragma once
// A combo box that offers the labels written in the view's current editor. The list is filled
// anew whenever the box gets the focus or opens its list, so it follows the editor's text;
// what the user typed stays.

#include <wx/combobox.h>
#include <wx/weakref.h>

class TQMView;

class TQMLabelComboBox : public wxComboBox {
public:
    // An empty box without choices named "comboBox"; view may be null (then the list stays empty).
    TQMLabelComboBox(wxWindow* parent, wxWindowID id, TQMView* view);

    // Replaces the list of box by the labels of view's current editor (the function editor when
    // there is none), with or without their brackets, in ascending order; the text stays.
    static void FillLabels(wxComboBox& box, TQMView* view, bool keepBrackets);

private:
    void OnSetFocus(wxFocusEvent& event);
    void OnDropDown(wxCommandEvent& event);

    // The box may sit in a dialog that outlives the view: held weakly.
    wxWeakRef<TQMView> view_;

    wxDECLARE_EVENT_TABLE();
};
