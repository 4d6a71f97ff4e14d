#pragma once
// The diagram properties dialog: axis ranges, styles, calculation settings and the helper
// variable Hi of one diagram on four notebook pages. It edits the record it was given: the
// font and colour buttons and the y axes switched away from change it at once, everything
// else on OK. It rejects nothing; the command checks the record afterwards.

#include "controls/TQMHilfeDlg.h"
#include "diagram/DarstellungsData.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

class DarstellungsFields;

class TQMDarstellungDlg : public TQMHilfeDlg {
public:
    explicit TQMDarstellungDlg(DarstellungsData* data);
    ~TQMDarstellungDlg() override;

    // Loads the layout "dlgDarstellung" and fills it from the record; false without the layout.
    bool Create(wxWindow* parent, int helpId, const wxString& title);
    // Enabling that follows check boxes and radio buttons.
    void UpdateControls();
    // The y axis controls into the record's axis (at most 4: also the record's YIndex).
    void StoreAxisPage(unsigned axis);
    // Every control, enabled or not, into the record (OK without ending the dialog).
    void StoreControls();
    int ShownAxis() const { return shownAxis_; }

private:
    void FillControls();
    void ShowAxis();
    void OnAxisNumber(wxCommandEvent& event);
    void OnUpdateControls(wxCommandEvent& event);
    void OnOKButton(wxCommandEvent& event);
    void OnFontAxis(wxCommandEvent& event);
    void OnFontTitle(wxCommandEvent& event);
    void OnFontAxisLabels(wxCommandEvent& event);
    void OnColour(wxCommandEvent& event);

    void SetNumber(const char* name, double value);
    double GetNumber(const char* name);

    DarstellungsData* data_;
    int shownAxis_ = 0;
    std::unique_ptr<DarstellungsFields> fields_;
    // What each number field was filled with: the display mode may round, so a field the user
    // left as it was keeps its exact value instead of the rounded one.
    std::map<std::string, std::pair<wxString, double>> shownNumbers_;

    wxDECLARE_EVENT_TABLE();
};
