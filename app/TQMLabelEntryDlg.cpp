#include "app/TQMLabelEntryDlg.h"

#include "app/TQMLabelComboBox.h"
#include "app/TQMView.h"

#include <wx/xrc/xmlres.h>

TQMLabelEntryDlg::TQMLabelEntryDlg(TQMView* view) : view_(view) {}

bool TQMLabelEntryDlg::Create(wxWindow* parent, wxWindowID id, const wxString& title) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "dlgLabelEntry")) return false;
    RememberDefaultButton();
    SetId(id);
    SetTitle(title);
    Centre(wxBOTH);
    return true;
}

// Runs on losing the activation too: the list is fresh whenever the user comes back. Coming
// back finds the last label selected, so that typing replaces it; a click still puts the caret
// where it lands, since it follows the activation.
void TQMLabelEntryDlg::OnActivate(wxActivateEvent& event) {
    if (auto* label = XRCCTRL(*this, "ID_LABEL", wxComboBox); label && view_) {
        TQMLabelComboBox::FillLabels(*label, view_, false);
        if (event.GetActive()) label->SelectAll();
    }
    event.Skip();
}

// Enter in the label field presses the default button, so this is its only route: a second
// one for the field's enter command would insert twice.
void TQMLabelEntryDlg::OnInsert(wxCommandEvent&) {
    auto* label = XRCCTRL(*this, "ID_LABEL", wxComboBox);
    if (!label || !view_) return;
    const wxString text = "[" + label->GetValue() + "]";
    const int length = static_cast<int>(text.length());
    view_->InsertText(text.wc_str(), length, length);
}

// clang-format off
wxBEGIN_EVENT_TABLE(TQMLabelEntryDlg, TQMHilfeDlg)
    EVT_ACTIVATE(TQMLabelEntryDlg::OnActivate)
    EVT_BUTTON(XRCID("ID_INSERT"), TQMLabelEntryDlg::OnInsert)
wxEND_EVENT_TABLE()
// clang-format on
