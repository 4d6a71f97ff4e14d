#pragma once
// The calculation progress dialog: computes one function into graph points while it shows the
// progress, and stores the finished curves in the diagram. Its modal run is the calculation
// itself, a loop on the GUI thread.
//
// A calculation that is over before anyone could read a progress bar shows no window: the
// toolkit's progress dialog appears only once the run has lasted ShowDelay(), and from then on
// each progress update lets pending events through, so its Cancel button works while the loop
// runs. Before that no event is handled at all, so nothing else can happen in the program and
// nothing needs disabling. Single points never cause an update.

#include "app/BerechnenData.h"
#include "document/TQMFunktionCalc.h"
#include "document/TQMFunktionCalcData.h"
#include "platform/gui/ProgressShowDelay.h"

#include <wx/progdlg.h>
#include <wx/weakref.h>

#include <chrono>
#include <memory>

class wxGauge;
class wxStaticText;

class TQMBerechnenDlg {
public:
    static constexpr std::chrono::milliseconds DefaultShowDelay = ProgressShowDelay::Default;

    // No window yet: the parent, id and title are the window's once it appears.
    TQMBerechnenDlg(wxWindow* parent, wxWindowID id, const wxString& title, ParserObj* parser);
    ~TQMBerechnenDlg();
    TQMBerechnenDlg(const TQMBerechnenDlg&) = delete;
    TQMBerechnenDlg& operator=(const TQMBerechnenDlg&) = delete;

    // Prepares the calculation of request (which must outlive the run); a second start
    // replaces the first.
    void StartCalculation(BerechnenData* request);
    // Runs the calculation: wxID_OK when it finished without error, wxID_CANCEL when it was
    // cancelled, failed or never started. The curve computed so far is kept in every case.
    int ShowModal();
    // Takes the window away (it lets the rest of the program have input again).
    void Hide();
    // A progress update (value clamped to the gauge, a message only when not empty). Once the
    // run has lasted the delay it shows the window and lets input and painting through; false
    // once the user cancelled.
    bool Report(int progress, const wxString& message);

    // The toolkit's progress dialog while it is shown, else null.
    wxProgressDialog* Window() const { return window_; }

    // How long a run goes without a window: the same for every calculation of the program.
    static std::chrono::milliseconds ShowDelay() { return ProgressShowDelay::Get(); }
    static void SetShowDelay(std::chrono::milliseconds delay) { ProgressShowDelay::Set(delay); }

private:
    using Clock = std::chrono::steady_clock;

    void ShowWindow();
    void UpdateWindow();
    void StoreResult(const wchar_t* title);
    int Finish();
    void FindControls();
    wxWindow* QuestionParent() const;
    wxString ParameterMessage() const;

    wxWindow* parent_;
    wxWindowID id_;
    wxString title_;
    wxWeakRef<wxProgressDialog> window_;
    wxGauge* gauge_ = nullptr;  // the toolkit dialog's, found among its children
    wxStaticText* messageText_ = nullptr;
    int value_ = 0;
    wxString message_;
    Clock::time_point started_ = Clock::now();
    ParserObj* parser_;
    BerechnenData* request_ = nullptr;
    std::unique_ptr<TQMFunktionCalcData> input_;
    std::unique_ptr<TQMFunktionCalc> calculation_;  // refers to input_
};
