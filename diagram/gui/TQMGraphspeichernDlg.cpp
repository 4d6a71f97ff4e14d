#include "diagram/gui/TQMGraphspeichernDlg.h"

#include "diagram/gui/GraphFileChooser.h"

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <utility>

// clang-format off
wxBEGIN_EVENT_TABLE(TQMGraphspeichernDlg, TQMHilfeDlg)
    EVT_BUTTON(wxID_YES, TQMGraphspeichernDlg::OnBrowse)
    EVT_BUTTON(wxID_OK, TQMGraphspeichernDlg::OnOKButton)
    EVT_BUTTON(wxID_CANCEL, TQMHilfeDlg::OnCancelClick)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

const std::pair<const char*, uint16_t> FlagBoxes[] = {
    {"ID_GRAPHGRD", GraphspeichernData::GraphspeichernHeader},
    {"ID_GRAPHING", GraphspeichernData::GraphspeichernEng},
    {"ID_GRAPHKOMMA", GraphspeichernData::GraphspeichernSeparator},
    {"ID_GRAPHTAB", GraphspeichernData::GraphspeichernTab},
};

}  // namespace

TQMGraphspeichernDlg::TQMGraphspeichernDlg(GraphspeichernData* data) : data_(data) {}

bool TQMGraphspeichernDlg::Create(wxWindow* parent, int helpId, const wxString& title) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "dlgGraphspeichern")) return false;
    RememberDefaultButton();
    SetId(helpId);
    SetTitle(title);
    Centre(wxBOTH);
    auto* file = XRCCTRL(*this, "ID_GRAPHFILE", wxTextCtrl);
    file->ChangeValue(data_->FileName.c_str());
    for (const auto& [name, flag] : FlagBoxes)
        XRCCTRL(*this, name, wxCheckBox)->SetValue((data_->Flags & flag) != 0);
    file->SetFocus();
    return true;
}

void TQMGraphspeichernDlg::OnBrowse(wxCommandEvent&) {
    wxString path;
    if (!ChooseGraphFile(this, _("Save graph"), true, path)) return;
    data_->FileName = path.wc_str();
    XRCCTRL(*this, "ID_GRAPHFILE", wxTextCtrl)->ChangeValue(path);
}

void TQMGraphspeichernDlg::OnOKButton(wxCommandEvent&) {
    data_->FileName = XRCCTRL(*this, "ID_GRAPHFILE", wxTextCtrl)->GetValue().wc_str();
    data_->Flags = 0;
    for (const auto& [name, flag] : FlagBoxes)
        if (XRCCTRL(*this, name, wxCheckBox)->GetValue()) data_->Flags |= flag;
    EndModal(wxID_OK);
}
