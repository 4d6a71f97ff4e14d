/*
 * Reads the labels out of the functions of a view's current editor and offers them in a combo box.
 * Focus and drop-down both go through the static FillLabels, which rebuilds the list from scratch
 * and serves other combo boxes too. Both handlers skip their event, so that the control's own
 * handling still runs.
 */
#include "app/TQMLabelComboBox.h"

#include "app/TQMView.h"
#include "expr/FunctionArrObj.h"
#include "solver/CollectLabels.h"

TQMLabelComboBox::TQMLabelComboBox(wxWindow* parent, wxWindowID id, TQMView* view) : view_(view) {
    Create(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
           "comboBox");
}

void TQMLabelComboBox::FillLabels(wxComboBox& box, TQMView* view, bool keepBrackets) {
    // Has to be read before Clear; ChangeValue puts it back without sending a text event.
    const wxString typed = box.GetValue();
    LabelSet labels;
    if (view) {
        FunctionArrObj list;
        view->CollectFunctions(&list, true, view->currentEditor);
        // Entry 0 of a collected list stands for no line.
        for (int i = 1; i < list.Count() && list.Select(i); ++i) {
            CollectLabels(list.Current().Label.c_str(), labels, keepBrackets);
            CollectLabels(list.Current().Term.c_str(), labels, keepBrackets);
        }
    }
    box.Clear();
    for (const ZTPStr& label : labels) box.Append(wxString(label.c_str()));
    // Clearing the list empties the entry too.
    box.ChangeValue(typed);
}

void TQMLabelComboBox::OnSetFocus(wxFocusEvent& event) {
    FillLabels(*this, view_, true);
    event.Skip();
}

void TQMLabelComboBox::OnDropDown(wxCommandEvent& event) {
    FillLabels(*this, view_, true);
    event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(TQMLabelComboBox, wxComboBox)
    EVT_SET_FOCUS(TQMLabelComboBox::OnSetFocus)
    EVT_COMBOBOX_DROPDOWN(wxID_ANY, TQMLabelComboBox::OnDropDown)
wxEND_EVENT_TABLE()
// clang-format on
