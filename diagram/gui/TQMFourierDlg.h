#pragma once
// The Fourier options: the fundamental frequency (or the pulse width, half the period), the
// number of harmonics (or the settle time for 5 %, 1 / (fundamental x harmonics)), a
// description and how the output is to be adjusted. The dialog edits a copy of the window's
// helper variable, which then runs over the odd multiples of the fundamental.

#include "controls/TQMHilfeDlg.h"
#include "expr/HiParamRec.h"
#include "expr/ZahlFormatObj.h"

#include <cstdint>

struct FourierDialogData {
    // Low bits of Options: how the output is adjusted.
    enum { OutputMinusOneToOne = 0, OutputZeroToOne = 1, OutputUnchanged = 2 };
    // Added by an OK with a valid number of harmonics.
    static constexpr uint32_t Valid = 0xF0;

    HiParamRec Hi;
    uint32_t Options = OutputUnchanged;
};

class TQMFourierDlg : public TQMHilfeDlg {
public:
    static constexpr int MaxHarmonics = 999999;

    // numberMode: the display mode the numbers are written in.
    explicit TQMFourierDlg(FourierDialogData* data, int numberMode = 0);

    // Loads "dlgFourier" and fills it from the record; false without the layout.
    bool Create(wxWindow* parent, int helpId, const wxString& title);
    // A radio button of the frequency pair was clicked: the field is converted.
    void UpdateFundamental();
    // The harmonics pair was clicked, the frequency field changed, or OK: the number of
    // harmonics is read (at most 999999, with a message) and the field shown in its mode.
    void UpdateHarmonics();
    // value read in oldMode, as newMode wants it (frequency 0, pulse width 1); a value not above
    // 1e-18 counts as 1.
    static double ConvertFrequency(int newMode, int oldMode, double value);

    int OutputMode = 0;
    int HarmonicsMode = 0;
    int Harmonics = 0;
    double Fundamental = 0;

private:
    void OnOKButton(wxCommandEvent& event);
    void OnFundamentalMode(wxCommandEvent& event);
    void OnHarmonicsChange(wxCommandEvent& event);
    bool Ticked(const char* name);
    // The field's number; NaN when it holds no finite number (with nothing else after it).
    double Field(const char* name);
    void ShowNumber(const char* name, double value);

    FourierDialogData* data_;
    ZahlFormatObj format_;
    int numberMode_;
    // The field is being filled by the dialog itself.
    bool filling_ = false;

    wxDECLARE_EVENT_TABLE();
};
