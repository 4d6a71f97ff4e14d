#pragma once
// The calculation progress dialog: computes one function into graph points while it shows the
// progress, and stores the finished curves in the diagram. Its modal run is the calculation
// itself, a loop on the GUI thread; each progress update lets pending events through, so its
// Cancel button works while the loop runs, and single points never cause an update.

#include "app/BerechnenData.h"
#include "document/TQMFunktionCalc.h"
#include "document/TQMFunktionCalcData.h"

#include <wx/progdlg.h>

#include <memory>

class wxGauge;
class wxStaticText;

class TQMBerechnenDlg : public wxProgressDialog {
public:
    TQMBerechnenDlg(wxWindow* parent, wxWindowID id, const wxString& title, ParserObj* parser);
    ~TQMBerechnenDlg() override;

    // Prepares the calculation of request (which must outlive the run); a second start
    // replaces the first.
    void StartCalculation(BerechnenData* request);
    // Runs the calculation: wxID_OK when it finished without error, wxID_CANCEL when it was
    // cancelled, failed or never started. The curve computed so far is kept in every case.
    int ShowModal() override;
    // A progress update (value clamped to the gauge, a message only when not empty) that lets
    // input and painting through unless yield is off; false once the user cancelled.
    bool Report(int progress, const wxString& message, bool yield = true);

private:
    void StoreResult(const wchar_t* title);
    int Finish();
    void FindControls();
    wxString ParameterMessage() const;

    wxGauge* gauge_ = nullptr;         // the toolkit dialog's, found among the children
    wxStaticText* message_ = nullptr;
    ParserObj* parser_;
    BerechnenData* request_ = nullptr;
    std::unique_ptr<TQMFunktionCalcData> input_;
    std::unique_ptr<TQMFunktionCalc> calculation_;  // refers to input_
};
