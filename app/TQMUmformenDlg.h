#pragma once
// The transform options dialog: what to solve for, what to keep, extra definitions, the function
// selection and the options of a solve, and the document's solve templates, which keep such
// settings under a name. It only moves values between the record, the templates and its
// controls; the solve command and the solver judge them, except for the label to solve for,
// without which OK does not close.

#include "controls/TQMHilfeDlg.h"

class wxComboBox;
struct UmformenData;

class TQMUmformenDlg : public TQMHilfeDlg {
public:
    explicit TQMUmformenDlg(UmformenData* data);
    ~TQMUmformenDlg() override;

    bool Create(wxWindow* parent, int id, const wxString& title);
    // Copies template index (0 the working template) into the record and the record into the
    // controls.
    void ShowTemplate(int index);

    void OnOK() override;
    void OnCancel() override;
    int ShownTemplate() const { return shown_; }

private:
    void OnOKButton(wxCommandEvent& event);
    void OnTemplateSelected(wxCommandEvent& event);
    void OnDeleteTemplate(wxCommandEvent& event);
    void StoreHistories();
    bool HasResultLabel();

    UmformenData* data_;
    wxComboBox* result_ = nullptr;
    wxComboBox* keep_ = nullptr;
    wxComboBox* keepTogether_ = nullptr;
    wxComboBox* template_ = nullptr;
    int shown_ = 0;

    wxDECLARE_EVENT_TABLE();
};
