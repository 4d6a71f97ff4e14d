/*
 * Moves a graph's settings between a GraphData record and the controls of a modal dialog. Create
 * loads the layout and translates the record's bits into ticks and selections; EndModal does the
 * reverse before the base class closes the dialog. The colour and legend font buttons work on the
 * record while the dialog is open, and EndModal leaves those two fields alone. The record is not
 * owned and must outlive the dialog.
 */
#include "diagram/gui/TQMGraphDlg.h"

#include "controls/ColourPicker.h"
#include "controls/FontPicker.h"
#include "expr/GraphDataObj.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

// clang-format off
wxBEGIN_EVENT_TABLE(TQMGraphDlg, TQMHilfeDlg)
    EVT_CHECKBOX(XRCID("ID_GRAPHINTERPOLATE"), TQMGraphDlg::OnInterpolate)
    EVT_BUTTON(wxID_YES, TQMGraphDlg::OnAll)
    EVT_BUTTON(wxID_NO, TQMGraphDlg::OnValues)
    EVT_BUTTON(XRCID("IDRETRY"), TQMGraphDlg::OnGraphColour)
    EVT_BUTTON(XRCID("IDIGNORE"), TQMGraphDlg::OnLegendFont)
    EVT_BUTTON(wxID_CANCEL, TQMHilfeDlg::OnCancelClick)
    EVT_BUTTON(wxID_OK, TQMHilfeDlg::OnOKClick)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// This bit lies above the basic styles 0 to 2 and is combined with them: interpolated with splines
// is 1 | 4 = 5, and with marked points too it is 2 | 4 = 6.
constexpr uint16_t StyleSplines = 4;

}  // namespace

TQMGraphDlg::TQMGraphDlg(GraphData* data) : data_(data) {}

bool TQMGraphDlg::Ticked(const char* name) {
    return XRCCTRL(*this, name, wxCheckBox)->GetValue();
}

void TQMGraphDlg::Tick(const char* name, bool on) { XRCCTRL(*this, name, wxCheckBox)->SetValue(on); }

// Characters are removed one at a time at position 3, just behind the dots, so the end of a path,
// its file name, survives longest. With a measure of 1 per character and width 5, "abcdef" becomes
// "...abcdef" (9) and shrinks to "...ef" (5).
wxString TQMGraphDlg::FitFromStart(const wxString& text, int width,
                                   const std::function<int(const wxString&)>& measure) {
    if (measure(text) <= width) return text;
    wxString fitted = "..." + text;
    while (fitted.length() > 3 && measure(fitted) > width) fitted.erase(3, 1);
    return fitted;
}

bool TQMGraphDlg::Create(wxWindow* parent, int helpId, const wxString& title) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "dlgGraph")) return false;
    RememberDefaultButton();
    SetId(helpId);
    SetTitle(title);
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    auto* name = XRCCTRL(*this, "ID_GRAPHTEXT", wxTextCtrl);
    name->ChangeValue(data_->Name.c_str());

    auto* info = XRCCTRL(*this, "ID_GRAPHFILE", wxStaticText);
    // The info line may take up the width of the name field and its label together.
    const int width = name->GetSize().x + XRCCTRL(*this, "ID_LABEL", wxStaticText)->GetSize().x;
    wxClientDC dc(this);
    // The text must be measured in the info line's own font, or the shortened text would not match
    // the width it really takes.
    dc.SetFont(info->GetFont());
    const wxString full(data_->Info.c_str());
    const wxString shown = FitFromStart(full, width, [&](const wxString& t) {
        return dc.GetTextExtent(t).x;
    });
    if (shown != full) info->SetToolTip(full);
    // The info line shows file names, whose '&' must not become a mnemonic.
    info->SetLabelText(shown);

    // Without the splines bit the style is 0 for points only, 1 for lines only and 2 for both. A
    // stored 6 thus ticks points, interpolation and splines.
    const uint16_t style = data_->Style & ~StyleSplines;
    // The bit means "no symbol", so the box shows its opposite. The post-processor box below is
    // not inverted: a tick there means that the graph is left out.
    Tick("ID_GRAPHSYMBOL", (data_->Symbol & GraphDataObj::SymbolNone) == 0);
    Tick("ID_GRAPHFETT", (data_->Options & GraphDataObj::OptBold) != 0);
    Tick("ID_GRAPHPOSTPROC", (data_->Options & GraphDataObj::OptNoPostProcessor) != 0);
    Tick("ID_MARKPOINTS", style == 0 || style == 2);
    Tick("ID_GRAPHINTERPOLATE", style == 1 || style == 2);
    Tick("ID_GRAPHSPLINES", (data_->Style & StyleSplines) != 0);
    Tick("ID_GRAPHDIAG1", (data_->Options & GraphDataObj::OptPlot1) != 0);
    Tick("ID_GRAPHDIAG2", (data_->Options & GraphDataObj::OptPlot2) != 0);
    Tick("ID_RAHMEN", data_->LegendFrame != 0);
    const std::pair<const char*, uint8_t> axes[] = {{"ID_YAXIS1", data_->YIndex1},
                                                    {"ID_YAXIS2", data_->YIndex2}};
    for (const auto& [id, index] : axes) {
        auto* choice = XRCCTRL(*this, id, wxChoice);
        choice->Clear();
        // The list position equals the axis index, which lets EndModal store the selection
        // directly. An index of 5 or more is shown as 0 and is therefore also written back as 0.
        for (int i = 0; i < 5; ++i) choice->Append(wxString::Format("%d", i));
        choice->SetSelection(index < 5 ? index : 0);
    }
    Layout();
    Fit();
    Centre(wxBOTH);
    name->SetFocus();
    // This reads the interpolation box, so it has to come after the ticks are set.
    UpdateSplines();
    return true;
}

void TQMGraphDlg::UpdateSplines() {
    XRCCTRL(*this, "ID_GRAPHSPLINES", wxCheckBox)->Enable(Ticked("ID_GRAPHINTERPOLATE"));
}

void TQMGraphDlg::EndModal(int code) {
    wxString name = XRCCTRL(*this, "ID_GRAPHTEXT", wxTextCtrl)->GetValue();
    // A longer name is cut to its first 255 characters without a message.
    if (name.length() > MaxNameLength) name.Truncate(MaxNameLength);
    data_->Name = name.wc_str();

    const bool interpolate = Ticked("ID_GRAPHINTERPOLATE");
    // Without interpolation the style is 0 whatever the points box says, so a graph with both
    // boxes cleared comes back with points ticked the next time.
    data_->Style = interpolate ? (Ticked("ID_MARKPOINTS") ? 2 : 1) : 0;
    // The splines box counts also while it is disabled.
    if (Ticked("ID_GRAPHSPLINES")) data_->Style |= StyleSplines;

    // Only the SymbolNone bit changes. The other symbol bits stay, so a hidden symbol keeps its
    // kind for when it is shown again.
    data_->Symbol = static_cast<uint16_t>(
        (data_->Symbol & ~GraphDataObj::SymbolNone) |
        (Ticked("ID_GRAPHSYMBOL") ? 0 : GraphDataObj::SymbolNone));

    const std::pair<const char*, uint16_t> options[] = {
        {"ID_GRAPHFETT", GraphDataObj::OptBold},
        {"ID_GRAPHPOSTPROC", GraphDataObj::OptNoPostProcessor},
        {"ID_GRAPHDIAG1", GraphDataObj::OptPlot1},
        {"ID_GRAPHDIAG2", GraphDataObj::OptPlot2}};
    // Each box sets or clears just its own bit; option bits without a box here keep their values.
    for (const auto& [id, bit] : options)
        data_->Options = static_cast<uint16_t>(Ticked(id) ? data_->Options | bit
                                                          : data_->Options & ~bit);

    data_->LegendFrame = Ticked("ID_RAHMEN") ? 1 : 0;
    // An empty choice returns -1, which the cast would turn into 255, so it is raised to 0 first.
    data_->YIndex1 = static_cast<uint8_t>(std::max(0, XRCCTRL(*this, "ID_YAXIS1", wxChoice)->GetSelection()));
    data_->YIndex2 = static_cast<uint8_t>(std::max(0, XRCCTRL(*this, "ID_YAXIS2", wxChoice)->GetSelection()));
    TQMHilfeDlg::EndModal(code);
}

void TQMGraphDlg::OnInterpolate(wxCommandEvent&) { UpdateSplines(); }

// This ends through the same EndModal as OK, so the record is up to date when the caller sees
// ResultAll.
void TQMGraphDlg::OnAll(wxCommandEvent&) { EndModal(ResultAll); }

void TQMGraphDlg::OnValues(wxCommandEvent&) { EndModal(ResultValues); }

void TQMGraphDlg::OnGraphColour(wxCommandEvent&) {
    ChooseColour(this, data_->Colour, _("Graph color"));
}

void TQMGraphDlg::OnLegendFont(wxCommandEvent&) {
    ChooseFont(this, data_->LegendFont, _("Legend"));
}
