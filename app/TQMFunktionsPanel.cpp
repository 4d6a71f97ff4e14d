#include "app/TQMFunktionsPanel.h"

#include "app/AppSettings.h"
#include "app/FunctionCatalogue.h"
#include "app/MyApp.h"
#include "app/TQMView.h"
#include "expr/BuiltinFunctionTable.h"
#include "platform/gui/ListBoxCursor.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

namespace {

wxString Translated(const wchar_t* text) { return wxGetTranslation(text); }

}  // namespace

TQMFunktionsPanel::TQMFunktionsPanel(std::uint32_t options, TQMView* view) : options_(options), view_(view) {}

bool TQMFunktionsPanel::LowerCase() const { return (options_ & OptFunctionsLowerCase) != 0; }

void TQMFunktionsPanel::InitControls() {
    if (auto* categories = XRCCTRL(*this, "ID_FUKAT", wxListBox)) {
        for (const FunctionCategoryRec& category : FunctionCategoryTexts) categories->Append(Translated(category.Name));
        // No category is chosen until the user picks one, though the list starts out with the
        // first category's functions.
        // Placing the cursor scrolls to it as the list is still unsized; the first row shows at
        // the top once the list has its size.
        PlaceCursorWithoutSelection(*categories);
        categories->SetFirstItem(CategoryAll);
        categories->SetFocus();
    }
    FillFunctionList(CategoryAll);
    if (wxWindow* insert = FindWindow(wxID_YES)) insert->Disable();
}

void TQMFunktionsPanel::ShowDescription(const wxString& text) {
    if (auto* description = XRCCTRL(*this, "ID_FUDESC", wxStaticText)) {
        description->SetLabel(text);
        // Setting a label may not drop the fixed size, so that long descriptions keep the layout.
        description->SetWindowStyleFlag(description->GetWindowStyleFlag() | wxST_NO_AUTORESIZE);
    }
}

void TQMFunktionsPanel::FillFunctionList(int category) {
    auto* functions = XRCCTRL(*this, "ID_FUNKTIONEN", wxListBox);
    if (!functions || category < 0 || category >= FunctionCategoryCount) return;
    functions->Clear();
    std::set<std::wstring> labels;
    if (view_ && (category == CategoryAll || category == CategoryLabels)) {
        // The labels are gathered anew each time, not followed while the editor changes.
        FunctionArrObj list;
        view_->CollectFunctions(&list, true, view_->currentEditor);
        labels = CatalogueLabels(list);
    }
    for (const std::wstring& name : CatalogueNames(category, LowerCase(), labels)) functions->Append(name);
    if (auto* selection = XRCCTRL(*this, "ID_SELECTION", wxTextCtrl)) selection->SetValue(wxEmptyString);
    ShowDescription(Translated(FunctionCategoryTexts[category].Description));
}

void TQMFunktionsPanel::OnCategorySelected(wxCommandEvent&) {
    if (auto* categories = XRCCTRL(*this, "ID_FUKAT", wxListBox)) FillFunctionList(categories->GetSelection());
}

void TQMFunktionsPanel::OnFunctionSelected(wxCommandEvent&) {
    auto* functions = XRCCTRL(*this, "ID_FUNKTIONEN", wxListBox);
    if (!functions || functions->GetSelection() == wxNOT_FOUND) return;
    const CatalogueChoice choice = ChooseCatalogueEntry(functions->GetStringSelection().ToStdWstring(), LowerCase(),
                                                        GetNumListFormat().ListSeparator.c_str());
    if (auto* selection = XRCCTRL(*this, "ID_SELECTION", wxTextCtrl)) selection->SetValue(choice.insertion);
    ShowDescription("\n" + Translated(choice.description));
}

void TQMFunktionsPanel::OnInsert(wxCommandEvent&) {
    auto* selection = XRCCTRL(*this, "ID_SELECTION", wxTextCtrl);
    auto* categories = XRCCTRL(*this, "ID_FUKAT", wxListBox);
    if (!selection || !view_) return;
    const bool labels = categories && categories->GetSelection() == CategoryLabels;
    const CatalogueInsertion insertion = CatalogueInsertText(selection->GetValue().ToStdWstring(), labels);
    view_->InsertText(insertion.text.c_str(), insertion.start, insertion.end);
}

void TQMFunktionsPanel::OnSelectionChanged(wxCommandEvent&) {
    auto* selection = XRCCTRL(*this, "ID_SELECTION", wxTextCtrl);
    if (wxWindow* insert = FindWindow(wxID_YES)) insert->Enable(selection && !selection->GetValue().empty());
}

void TQMFunktionsPanel::OnClose(wxCommandEvent&) {
    // The event comes from one of the panel's own buttons: the panel goes once it is done.
    if (view_) view_->ReturnFocusFrom(*this);
    Hide();
    CallAfter([this] { Destroy(); });
}

void TQMFunktionsPanel::OnHelp(wxCommandEvent&) { wxGetApp().ShowHelpTopic(3006); }

// clang-format off
wxBEGIN_EVENT_TABLE(TQMFunktionsPanel, wxPanel)
    EVT_LISTBOX(XRCID("ID_FUKAT"), TQMFunktionsPanel::OnCategorySelected)
    EVT_LISTBOX(XRCID("ID_FUNKTIONEN"), TQMFunktionsPanel::OnFunctionSelected)
    EVT_LISTBOX_DCLICK(XRCID("ID_FUNKTIONEN"), TQMFunktionsPanel::OnInsert)
    EVT_BUTTON(wxID_YES, TQMFunktionsPanel::OnInsert)
    EVT_BUTTON(wxID_CANCEL, TQMFunktionsPanel::OnClose)
    EVT_BUTTON(wxID_HELP, TQMFunktionsPanel::OnHelp)
    EVT_TEXT(XRCID("ID_SELECTION"), TQMFunktionsPanel::OnSelectionChanged)
wxEND_EVENT_TABLE()
// clang-format on
