#pragma once
// The approximation dialog: the name of the function to generate, its kind, and the points,
// either listed (or taken from the current graph) or three equidistant points for the
// exponential with offset. It edits the document's approximation record, which outlives it.

#include "controls/TQMHilfeDlg.h"
#include "document/NaeherungDataType.h"

class ApproximationPoints;
class wxArrayString;
class wxListBox;

class TQMNaeherungDlg : public TQMHilfeDlg {
public:
    explicit TQMNaeherungDlg(NaeherungDataType* data);

    // Loads the layout and fills it from the record.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title);

    void OnCancel() override;

    // The kind of the checked radio button (0, 2..5); -1 when none is checked.
    int CheckedKind() const;
    // 2..1000 for the polynomial, else 2..20.
    static int MaxPoints(int kind) { return kind == 0 ? 1000 : 20; }

private:
    void OnAddPoint(wxCommandEvent& event);
    void OnPointSelected(wxCommandEvent& event);
    void OnCurrentGraph(wxCommandEvent& event);
    void OnXChanged(wxCommandEvent& event);
    void OnOKButton(wxCommandEvent& event);
    void OnDeletePoint(wxCommandEvent& event);
    void OnDeleteAllPoints(wxCommandEvent& event);
    void OnKindSelected(wxCommandEvent& event);
    void OnNewPointChanged(wxCommandEvent& event);

    void UpdateX3();
    void UpdateGraphControls();
    void UpdateAddButton();
    bool FromGraph() const;
    bool ListInUse() const;
    static ApproximationPoints Points();
    // Says that the text is no x and y pair and puts the focus on it.
    void ShowNoPoint(const wxString& text);
    // Empties the new-point field when it holds one of the removed points.
    void ForgetTypedPoint(const wxArrayString& removed);
    wxString Text(const char* name) const;
    void SetText(const char* name, const wxString& text);

    NaeherungDataType* data_;
    wxListBox* points_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
