/*
 * Keeps two fields, each readable in two ways, in step with their radio buttons and on OK turns
 * them into start, step and end of the helper variable. OutputMode and HarmonicsMode tell how the
 * fields are written at the moment, the buttons how they are wanted; the update methods convert
 * from one to the other and then set the mode. Fundamental is kept as a frequency and Harmonics as
 * a count whatever the fields show. While filling_ is set, text events from the dialog's own
 * writing are ignored.
 */
#include "diagram/gui/TQMFourierDlg.h"

#include "diagram/gui/DiagramServices.h"

#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <cmath>
#include <limits>

// clang-format off
wxBEGIN_EVENT_TABLE(TQMFourierDlg, TQMHilfeDlg)
    EVT_RADIOBUTTON(XRCID("ID_SW10"), TQMFourierDlg::OnFundamentalMode)
    EVT_RADIOBUTTON(XRCID("ID_SW11"), TQMFourierDlg::OnFundamentalMode)
    EVT_RADIOBUTTON(XRCID("ID_SW20"), TQMFourierDlg::OnHarmonicsChange)
    EVT_RADIOBUTTON(XRCID("ID_SW21"), TQMFourierDlg::OnHarmonicsChange)
    EVT_TEXT(XRCID("ID_FOUTEXT"), TQMFourierDlg::OnHarmonicsChange)
    EVT_BUTTON(wxID_OK, TQMFourierDlg::OnOKButton)
    EVT_BUTTON(wxID_CANCEL, TQMHilfeDlg::OnCancelClick)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

constexpr double Tiny = 1e-18;
constexpr size_t MaxLabelLength = 99;

}  // namespace

TQMFourierDlg::TQMFourierDlg(FourierDialogData* data, int numberMode)
    : data_(data), format_(GetNumListFormat()), numberMode_(numberMode) {
    // Every opening preselects "Do not adjust output".
    data_->Options = FourierDialogData::OutputUnchanged;
}

// The formula 0.5 / value is its own inverse, so it serves both directions: 50 becomes 0.01 and
// 0.01 becomes 50 again.
double TQMFourierDlg::ConvertFrequency(int newMode, int oldMode, double value) {
    // Written as a negated comparison so that NaN, which Field returns for unreadable text, also
    // ends here and gives 1.
    if (!(value > Tiny)) return 1;
    return newMode == oldMode ? value : 0.5 / value;
}

bool TQMFourierDlg::Ticked(const char* name) { return XRCCTRL(*this, name, wxRadioButton)->GetValue(); }

double TQMFourierDlg::Field(const char* name) {
    wxString text = XRCCTRL(*this, name, wxTextCtrl)->GetValue();
    text.Trim(true).Trim(false);
    const std::wstring wide = text.ToStdWstring();
    unsigned pos = 0;
    int error = 0;
    const double value = wide.empty() ? 0 : format_.ReadNumber(wide.c_str(), pos, error);
    // The position has to reach the end of the text, so "12x" is refused even if 12 was read.
    if (wide.empty() || error != 0 || pos != wide.size() || !std::isfinite(value))
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

void TQMFourierDlg::ShowNumber(const char* name, double value) {
    ZTPStr text;
    format_.FormatValue(text, value, numberMode_, 0);
    filling_ = true;
    XRCCTRL(*this, name, wxTextCtrl)->ChangeValue(text.c_str());
    filling_ = false;
}

bool TQMFourierDlg::Create(wxWindow* parent, int helpId, const wxString& title) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "dlgFourier")) return false;
    RememberDefaultButton();
    SetId(helpId);
    SetTitle(title);
    Centre(wxBOTH);
    XRCCTRL(*this, wxString::Format("ID_SW1%d", OutputMode), wxRadioButton)->SetValue(true);
    XRCCTRL(*this, wxString::Format("ID_SW2%d", HarmonicsMode), wxRadioButton)->SetValue(true);
    // The constructor set Options to OutputUnchanged, so the mask leaves 2 and ID_SW32 is
    // selected.
    XRCCTRL(*this, wxString::Format("ID_SW3%u", data_->Options & 0xF), wxRadioButton)->SetValue(true);

    // Recovers the count from an earlier result: start 50, end 1050 and step 100 give 1000 / 100 =
    // 10. A zero step, an end not above the start or a step too small for the span gives 1 instead
    // of a conversion that could overflow the int.
    const HiParamRec& hi = data_->Hi;
    const double span = hi.End - hi.Start;
    if (std::fabs(hi.Step) * 1000001 < std::fabs(span) || hi.Step == 0 || hi.End <= hi.Start ||
        !std::isfinite(span / hi.Step))
        Harmonics = 1;
    else
        Harmonics = static_cast<int>(std::floor(span / hi.Step));
    XRCCTRL(*this, "ID_FOUOBW", wxTextCtrl)->ChangeValue(wxString::Format("%u", Harmonics));
    Fundamental = ConvertFrequency(0, 0, hi.Start);
    ShowNumber("ID_FOUTEXT", Fundamental);
    auto* description = XRCCTRL(*this, "ID_FOUDESC", wxTextCtrl);
    description->ChangeValue(hi.Label.c_str());
    description->SetFocus();
    return true;
}

// The button has already changed, but the field is still written in OutputMode. With 50 in the
// field and a switch to pulse width, Fundamental becomes 50 and the field 0.01. OutputMode has to
// be set before UpdateHarmonics, which reads the field again and converts 0.01 back to 50.
void TQMFourierDlg::UpdateFundamental() {
    const double x = Field("ID_FOUTEXT");
    const int s = Ticked("ID_SW11") ? 1 : 0;
    if (s != OutputMode && s == 1) Fundamental = x;
    const double y = ConvertFrequency(s, OutputMode, x);
    if (s != OutputMode && s == 0) Fundamental = y;
    OutputMode = s;
    ShowNumber("ID_FOUTEXT", y);
    UpdateHarmonics();
}

void TQMFourierDlg::UpdateHarmonics() {
    double v = Field("ID_FOUOBW");
    const int s = Ticked("ID_SW21") ? 1 : 0;
    // The settle time was written with the old Fundamental, so the count is recovered before the
    // frequency field is read again. With 50 and 0.002 the count is 10; if the frequency is now
    // 100, the count stays 10 and the time becomes 0.001.
    if (HarmonicsMode == 1) v = v > Tiny && Fundamental > Tiny ? 1 / Fundamental / v : 0;
    // Also what is no number at all ends here, so that only a checked count is converted.
    if (!(v > 0 && v < 1000000)) {
        GetDiagramServices().ShowMessage(_("Too many harmonics, set to maximum"), "Quarvelmatix",
                                         wxOK | wxICON_EXCLAMATION);
        Harmonics = MaxHarmonics;
    } else {
        // A value between 0 and 1 becomes 0 here, which OnOKButton treats as no valid count.
        Harmonics = static_cast<int>(std::floor(v));
    }
    Fundamental = ConvertFrequency(0, OutputMode, Field("ID_FOUTEXT"));
    double t = 1;
    if (s == 1 && Fundamental > Tiny && Harmonics > Tiny) t = 1 / Fundamental / Harmonics;
    HarmonicsMode = s;
    if (s == 0) {
        filling_ = true;
        XRCCTRL(*this, "ID_FOUOBW", wxTextCtrl)->ChangeValue(wxString::Format("%u", Harmonics));
        filling_ = false;
    } else {
        ShowNumber("ID_FOUOBW", t);
    }
}

void TQMFourierDlg::OnFundamentalMode(wxCommandEvent&) { UpdateFundamental(); }

void TQMFourierDlg::OnHarmonicsChange(wxCommandEvent&) {
    if (!filling_) UpdateHarmonics();
}

void TQMFourierDlg::OnOKButton(wxCommandEvent&) {
    // The harmonics field has no text event of its own, so its last edit is read here.
    UpdateHarmonics();
    uint32_t option = 2;
    for (uint32_t i = 0; i < 3; ++i)
        if (Ticked(wxString::Format("ID_SW3%u", i).c_str())) option = i;
    data_->Options = option | FourierDialogData::Valid;
    HiParamRec& hi = data_->Hi;
    hi.Start = Fundamental;
    if (Harmonics == 0 || Harmonics > MaxHarmonics) {
        data_->Options = 0;
    } else {
        // With a fundamental of 50 and 10 harmonics the step is 100 and the end 1050, so the
        // values run 50, 150, 250 and on; Create reads 10 back from them.
        hi.Step = 2 * hi.Start;
        hi.End = Harmonics * hi.Step + hi.Start;
    }
    wxString label = XRCCTRL(*this, "ID_FOUDESC", wxTextCtrl)->GetValue();
    if (label.length() > MaxLabelLength) label.Truncate(MaxLabelLength);
    SetFixedText(hi.Label, label.wc_str());
    EndModal(wxID_OK);
}
