/*
 * Moves the settings of one DarstellungsData record into dialog controls and back. Create loads
 * the layout, fills the controls, shows the first y axis and sets the enabling; from then on the
 * event table leads to the handlers, and OK runs StoreControls before the dialog ends. The y axes
 * share one set of controls, so shownAxis_ keeps which axis they hold and OnAxisNumber stores that
 * axis before it shows another. SetNumber and GetNumber share shownNumbers_, through which an
 * untouched number field gives back its exact value. The record belongs to the caller and has to
 * outlive the dialog.
 */
#include "diagram/gui/TQMDarstellungDlg.h"

#include "controls/ColourPicker.h"
#include "controls/FontPicker.h"
#include "diagram/DarstellungsFields.h"
#include "diagram/gui/DiagramServices.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <string>

namespace {

// Pairs the layout name of a check box with the bit it stands for in DarstellungsData::Mode.
struct ModeBox {
    const char* name;
    int32_t bit;
};

// FillControls and StoreControls both run over this table, so a new entry is shown and stored
// without further code, provided the layout has a check box of that name.
constexpr ModeBox ModeBoxes[] = {
    {"ID_DIAGTITEL", DarstellungsData::ModeCustomTitle},
    {"ID_DIARAHMEN", DarstellungsData::ModeFrame},
    {"ID_XALLLINES", DarstellungsData::ModeAllLinesX},
    {"ID_YALLLINES", DarstellungsData::ModeAllLinesY},
    {"ID_SW22", DarstellungsData::ModeVerticalX},
    {"ID_SW23", DarstellungsData::ModeEndValues},
};

// The buttons ID_HIMODE20 to ID_HIMODE25 stand for the modes 0 to 5. A further mode needs this
// count raised, a button in the layout and a line in the event table, or clicking it would not
// update the enabling.
constexpr int HiModes = 6;
constexpr int XModes = 2;

// The radio buttons of a group are named by a prefix and the digit of the value they stand for.
wxString GroupButton(const char* prefix, int value) {
    // The last digit alone is the value: "ID_HIMODE2" with 5 gives "ID_HIMODE25", which is mode 5
    // and not 25. Values therefore have to stay below 10.
    return wxString::Format("%s%d", prefix, value);
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(TQMDarstellungDlg, TQMHilfeDlg)
    EVT_CHOICE(XRCID("ID_AXISNUMBER"), TQMDarstellungDlg::OnAxisNumber)
    EVT_CHECKBOX(XRCID("ID_DIAGTITEL"), TQMDarstellungDlg::OnUpdateControls)
    EVT_CHECKBOX(XRCID("ID_POSTPROC"), TQMDarstellungDlg::OnUpdateControls)
    EVT_BUTTON(wxID_CANCEL, TQMHilfeDlg::OnCancelClick)
    EVT_BUTTON(wxID_OK, TQMDarstellungDlg::OnOKButton)
    EVT_BUTTON(wxID_YES, TQMDarstellungDlg::OnFontAxis)
    EVT_BUTTON(wxID_NO, TQMDarstellungDlg::OnFontTitle)
    EVT_BUTTON(XRCID("IDRETRY"), TQMDarstellungDlg::OnFontAxisLabels)
    EVT_BUTTON(XRCID("ID_COLOUR"), TQMDarstellungDlg::OnColour)
    EVT_RADIOBUTTON(XRCID("ID_HIMODE20"), TQMDarstellungDlg::OnUpdateControls)
    EVT_RADIOBUTTON(XRCID("ID_HIMODE21"), TQMDarstellungDlg::OnUpdateControls)
    EVT_RADIOBUTTON(XRCID("ID_HIMODE22"), TQMDarstellungDlg::OnUpdateControls)
    EVT_RADIOBUTTON(XRCID("ID_HIMODE23"), TQMDarstellungDlg::OnUpdateControls)
    EVT_RADIOBUTTON(XRCID("ID_HIMODE24"), TQMDarstellungDlg::OnUpdateControls)
    EVT_RADIOBUTTON(XRCID("ID_HIMODE25"), TQMDarstellungDlg::OnUpdateControls)
    EVT_RADIOBUTTON(XRCID("ID_VALUERANGE0"), TQMDarstellungDlg::OnUpdateControls)
    EVT_RADIOBUTTON(XRCID("ID_VALUERANGE1"), TQMDarstellungDlg::OnUpdateControls)
wxEND_EVENT_TABLE()
// clang-format on

TQMDarstellungDlg::TQMDarstellungDlg(DarstellungsData* data)
    : data_(data), fields_(std::make_unique<DarstellungsFields>(GetNumListFormat())) {}

// Defined here and not in the header, because the header merely declares DarstellungsFields and
// the unique_ptr needs the complete type to delete it.
TQMDarstellungDlg::~TQMDarstellungDlg() = default;

// The layout comes first, since the control lookups in the later steps find nothing before it is
// loaded. FillControls has to precede OnAxisNumber, which reads the axis selected there.
bool TQMDarstellungDlg::Create(wxWindow* parent, int helpId, const wxString& title) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "dlgDarstellung")) return false;
    RememberDefaultButton();
    SetId(helpId);
    SetTitle(title);
    Centre(wxBOTH);
    FillControls();
    // Id 0: nothing is stored before the first axis is shown.
    wxCommandEvent show(wxEVT_CHOICE, 0);
    OnAxisNumber(show);
    // Setting check boxes and radio buttons from code sends no events, so the enabling has to be
    // worked out once by hand.
    UpdateControls();
    return true;
}

// Text fields are filled with ChangeValue: filling must not look like typing.
void TQMDarstellungDlg::FillControls() {
    DarstellungsData& d = *data_;
    wxSpinCtrl* digits = XRCCTRL(*this, "ID_NUMDIGITS", wxSpinCtrl);
    // The range first: a value set before it could be clamped by the old range. Digits outside
    // 1 to 10 (a damaged document) show as the nearest allowed value.
    digits->SetRange(1, 10);
    digits->SetValue(d.NumDigits);
    XRCCTRL(*this, "ID_POSTPROC", wxCheckBox)->SetValue(d.PostProc);
    XRCCTRL(*this, "ID_POSTTERM", wxTextCtrl)->ChangeValue(d.PostProcTerm.c_str());
    XRCCTRL(*this, "ID_DIAGTEXT", wxTextCtrl)->ChangeValue(d.Title.c_str());
    const SkalRec& x = d.CurrentXScale();
    SetNumber("ID_X1", x.Min);
    SetNumber("ID_X2", x.Max);
    XRCCTRL(*this, "ID_X3", wxTextCtrl)->ChangeValue(x.Unit.c_str());
    XRCCTRL(*this, "ID_XLOG", wxCheckBox)->SetValue(x.IsLogarithmic());
    for (const ModeBox& box : ModeBoxes)
        XRCCTRL(*this, box.name, wxCheckBox)->SetValue((d.Mode & box.bit) != 0);
    const EinstData& e = d.Einst;
    SetNumber("ID_CALCX1", e.CXMin);
    SetNumber("ID_CALCX2", e.CXMax);
    // The cast makes the argument fit %u whatever integer type Points has.
    XRCCTRL(*this, "ID_PUNKTE", wxTextCtrl)
        ->ChangeValue(wxString::Format("%u", static_cast<unsigned>(e.Points)));
    XRCCTRL(*this, "ID_HIBEZEICHNER", wxTextCtrl)->ChangeValue(e.Hi.Label.c_str());
    XRCCTRL(*this, "ID_HIEINHEIT", wxTextCtrl)->ChangeValue(e.Hi.Unit.c_str());
    SetNumber("ID_HISTARTWERT", e.Hi.Start);
    SetNumber("ID_HIENDWERT", e.Hi.End);
    SetNumber("ID_HISCHRITTWEITE", e.Hi.Step);
    // HiListForFile in StoreControls is the way back; a change to one conversion needs the
    // matching change to the other.
    XRCCTRL(*this, "ID_PARAMETER", wxTextCtrl)->ChangeValue(fields_->HiListForScreen(e.Hi.ParList));
    // A mode the layout has no button for (a damaged document) shows as disabled, an x mode
    // as the diagram's range; OK then stores what is shown.
    const int hiMode = e.Hi.Mode >= 0 && e.Hi.Mode < HiModes ? e.Hi.Mode : HiParamRec::Disabled;
    const int xMode = e.XMode >= 0 && e.XMode < XModes ? e.XMode : 0;
    XRCCTRL(*this, GroupButton("ID_HIMODE2", hiMode), wxRadioButton)->SetValue(true);
    XRCCTRL(*this, GroupButton("ID_VALUERANGE", xMode), wxRadioButton)->SetValue(true);
    XRCCTRL(*this, "ID_FEHLERPOS", wxCheckBox)->SetValue(e.Debug != 0);
    XRCCTRL(*this, "ID_AUTOUPDATE", wxCheckBox)->SetValue(e.AutoUpdate != 0);
    XRCCTRL(*this, "ID_CALCXLOG", wxCheckBox)->SetValue(e.XLog != 0);
    wxChoice* axes = XRCCTRL(*this, "ID_AXISNUMBER", wxChoice);
    axes->Clear();
    // Entries are added in index order, so a position in the choice is also an index into YAxis;
    // OnAxisNumber and StoreControls use the selection that way.
    for (unsigned i = 0; i < AxisRec::ScaleCount; ++i) axes->Append(wxString::Format("%u", i));
    // AxisNumber picks the axis to start with, 0 if it is out of range. OnAxisNumber, called next
    // by Create, carries the selection over into YIndex.
    axes->SetSelection(d.AxisNumber >= 0 && d.AxisNumber < AxisRec::ScaleCount ? d.AxisNumber : 0);
    wxChoice* conversion = XRCCTRL(*this, "ID_CONVERSION", wxChoice);
    conversion->Clear();
    // The order has to match the entry numbers of ConversionEntry and ConversionFromEntry, since
    // the selected position is translated by them. More strings than ConversionEntries would not
    // compile; fewer would leave empty entries at the end.
    const wxString entries[DarstellungsFields::ConversionEntries] = {
        _("Real part"), _("Imaginary part"), _("Absolute"), _("Absolute, dB"),
        _("Phase"),     _("Delay"),          _("Ortskurve")};
    conversion->Append(DarstellungsFields::ConversionEntries, entries);
    conversion->SetSelection(DarstellungsFields::ConversionEntry(d.Conversion));
    wxNotebook* book = XRCCTRL(*this, "ID_NOTEBOOK", wxNotebook);
    // A stored page the notebook does not have leaves it on the page it opened with.
    if (d.Page >= 0 && static_cast<size_t>(d.Page) < book->GetPageCount())
        book->SetSelection(d.Page);
}

// When the event arrives the choice already reports the new axis, while the fields still hold the
// old one. Switching from axis 0 to 2 thus stores the fields into YAxis[0], named by shownAxis_,
// then sets shownAxis_ and YIndex to 2 and fills the fields from YAxis[2].
void TQMDarstellungDlg::OnAxisNumber(wxCommandEvent& event) {
    const int s = XRCCTRL(*this, "ID_AXISNUMBER", wxChoice)->GetSelection();
    if (event.GetId() != 0) StoreAxisPage(static_cast<unsigned>(shownAxis_));
    shownAxis_ = s;
    // This has to follow StoreAxisPage, which sets YIndex to the axis it stores; the other way
    // round ShowAxis would show the old axis again. Without a selection s is -1 and YIndex stays
    // as it is.
    if (s >= 0 && s < AxisRec::ScaleCount) data_->YIndex = static_cast<unsigned>(s);
    ShowAxis();
}

// Shows the axis named by YIndex, or axis 0 if YIndex is out of range. SetNumber also replaces the
// remembered values of ID_Y1 and ID_Y2, so that GetNumber cannot return a number of the axis shown
// before.
void TQMDarstellungDlg::ShowAxis() {
    const unsigned index = data_->YIndex < AxisRec::ScaleCount ? data_->YIndex : 0;
    const SkalRec& y = data_->YAxis[index];
    SetNumber("ID_Y1", y.Min);
    SetNumber("ID_Y2", y.Max);
    XRCCTRL(*this, "ID_Y3", wxTextCtrl)->ChangeValue(y.Unit.c_str());
    XRCCTRL(*this, "ID_YLOG", wxCheckBox)->SetValue(y.IsLogarithmic());
    XRCCTRL(*this, "ID_RIGHT", wxCheckBox)->SetValue((y.Options & SkalRec::RightSide) != 0);
    wxCheckBox* visible = XRCCTRL(*this, "ID_VISIBLEAXIS", wxCheckBox);
    // The main axis is always drawn and carries the conversion; the others may hide or move
    // to the right.
    const bool main = index == 0;
    // Axis 0 is ticked even if its record lacks the Shown bit. StoreAxisPage reads the box
    // although it is disabled, so storing axis 0 sets that bit.
    visible->SetValue(main || (y.Options & SkalRec::Shown) != 0);
    visible->Enable(!main);
    XRCCTRL(*this, "ID_RIGHT", wxCheckBox)->Enable(!main);
    XRCCTRL(*this, "ID_CONVERSION", wxChoice)->Enable(main);
}

// An index of ScaleCount or more is not taken over: the controls then go to the axis YIndex
// already names, or to axis 0 if that is out of range too.
void TQMDarstellungDlg::StoreAxisPage(unsigned axis) {
    if (axis < AxisRec::ScaleCount) data_->YIndex = axis;
    const unsigned index = data_->YIndex < AxisRec::ScaleCount ? data_->YIndex : 0;
    SkalRec& y = data_->YAxis[index];
    y.Min = GetNumber("ID_Y1");
    y.Max = GetNumber("ID_Y2");
    y.Unit = XRCCTRL(*this, "ID_Y3", wxTextCtrl)->GetValue().wc_str();
    const std::pair<const char*, int32_t> flags[] = {{"ID_YLOG", SkalRec::Logarithmic},
                                                     {"ID_VISIBLEAXIS", SkalRec::Shown},
                                                     {"ID_RIGHT", SkalRec::RightSide}};
    // Each flag is set or cleared by itself, so the other bits of Options survive.
    for (const auto& [name, bit] : flags) {
        if (XRCCTRL(*this, name, wxCheckBox)->GetValue())
            y.Options |= bit;
        else
            y.Options &= ~bit;
    }
}

// Looks at the controls and not at the record, so it can follow a click before anything is stored.
// Disabled fields keep their content and have it back when they are enabled again.
void TQMDarstellungDlg::UpdateControls() {
    auto ticked = [this](const char* name) { return XRCCTRL(*this, name, wxCheckBox)->GetValue(); };
    auto selected = [this](const char* name) {
        return XRCCTRL(*this, name, wxRadioButton)->GetValue();
    };
    XRCCTRL(*this, "ID_DIAGTEXT", wxTextCtrl)->Enable(ticked("ID_DIAGTITEL"));
    XRCCTRL(*this, "ID_POSTTERM", wxTextCtrl)->Enable(ticked("ID_POSTPROC"));
    // Button 5 takes the values from the list field, button 4 needs neither the list nor the
    // range, and buttons 0 to 3 use start, end and step.
    const bool list = selected("ID_HIMODE25");
    const bool range = !list && !selected("ID_HIMODE24");
    XRCCTRL(*this, "ID_PARAMETER", wxTextCtrl)->Enable(list);
    for (const char* name : {"ID_HISTARTWERT", "ID_HIENDWERT", "ID_HISCHRITTWEITE"})
        XRCCTRL(*this, name, wxTextCtrl)->Enable(range);
    const bool own = selected("ID_VALUERANGE1");
    XRCCTRL(*this, "ID_CALCX1", wxTextCtrl)->Enable(own);
    XRCCTRL(*this, "ID_CALCX2", wxTextCtrl)->Enable(own);
    XRCCTRL(*this, "ID_CALCXLOG", wxCheckBox)->Enable(own);
}

void TQMDarstellungDlg::OnUpdateControls(wxCommandEvent&) { UpdateControls(); }

// Writes field after field into the record in place. Texts are taken as they stand, and numbers
// pass through GetNumber, so opening the dialog and pressing OK does not round them.
void TQMDarstellungDlg::StoreControls() {
    DarstellungsData& d = *data_;
    auto text = [this](const char* name) { return XRCCTRL(*this, name, wxTextCtrl)->GetValue(); };
    auto ticked = [this](const char* name) { return XRCCTRL(*this, name, wxCheckBox)->GetValue(); };
    d.Title = text("ID_DIAGTEXT").wc_str();
    d.PostProc = ticked("ID_POSTPROC");
    d.PostProcTerm = text("ID_POSTTERM").wc_str();
    d.NumDigits = XRCCTRL(*this, "ID_NUMDIGITS", wxSpinCtrl)->GetValue();
    SkalRec& x = d.CurrentXScale();
    x.Min = GetNumber("ID_X1");
    x.Max = GetNumber("ID_X2");
    x.Unit = text("ID_X3").wc_str();
    d.Conversion = DarstellungsFields::ConversionFromEntry(
        XRCCTRL(*this, "ID_CONVERSION", wxChoice)->GetSelection(), d.Conversion);
    if (ticked("ID_XLOG"))
        x.Options |= SkalRec::Logarithmic;
    else
        x.Options &= ~SkalRec::Logarithmic;
    // Rebuilt from the boxes alone: a bit without an entry in ModeBoxes is cleared by this.
    d.Mode = 0;
    for (const ModeBox& box : ModeBoxes)
        if (ticked(box.name)) d.Mode |= box.bit;
    EinstData& e = d.Einst;
    e.CXMin = GetNumber("ID_CALCX1");
    e.CXMax = GetNumber("ID_CALCX2");
    e.Points = fields_->PointsFromText(text("ID_PUNKTE").wc_str());
    e.Hi.Start = GetNumber("ID_HISTARTWERT");
    e.Hi.End = GetNumber("ID_HIENDWERT");
    e.Hi.Step = GetNumber("ID_HISCHRITTWEITE");
    e.Hi.Label = text("ID_HIBEZEICHNER").wc_str();
    e.Hi.Unit = text("ID_HIEINHEIT").wc_str();
    e.Hi.ParList = fields_->HiListForFile(text("ID_PARAMETER").wc_str()).c_str();
    // At most one button of a group is on. If none is, the loop assigns nothing and the record
    // keeps its mode.
    for (int n = 0; n < HiModes; ++n)
        if (XRCCTRL(*this, GroupButton("ID_HIMODE2", n), wxRadioButton)->GetValue()) e.Hi.Mode = n;
    for (int n = 0; n < XModes; ++n)
        if (XRCCTRL(*this, GroupButton("ID_VALUERANGE", n), wxRadioButton)->GetValue()) e.XMode = n;
    e.Debug = ticked("ID_FEHLERPOS") ? 1 : 0;
    e.AutoUpdate = ticked("ID_AUTOUPDATE") ? 1 : 0;
    e.XLog = ticked("ID_CALCXLOG") ? 1 : 0;
    // Only the axis now on screen is left to store, since OnAxisNumber stored the others when they
    // were left. Without a selection ScaleCount is passed, which makes StoreAxisPage fall back to
    // YIndex.
    const int axis = XRCCTRL(*this, "ID_AXISNUMBER", wxChoice)->GetSelection();
    StoreAxisPage(axis >= 0 ? static_cast<unsigned>(axis) : AxisRec::ScaleCount);
}

void TQMDarstellungDlg::OnOKButton(wxCommandEvent&) {
    StoreControls();
    EndDialog(wxID_OK);
}

// In the event table the axis font button has the stock id wxID_YES and the title font button
// wxID_NO; neither ends the dialog here.
void TQMDarstellungDlg::OnFontAxis(wxCommandEvent&) {
    ChooseFont(this, data_->FontAxis, _("Axis numbers"));
}

void TQMDarstellungDlg::OnFontTitle(wxCommandEvent&) {
    ChooseFont(this, data_->FontTitle, _("Diagram titel"));
}

void TQMDarstellungDlg::OnFontAxisLabels(wxCommandEvent&) {
    ChooseFont(this, data_->FontAxisLabels, _("Axis labels"));
}

void TQMDarstellungDlg::OnColour(wxCommandEvent&) {
    ChooseColour(this, data_->Colour, _("Diagram color"));
}

// Remembers text and value together under the control's name; filling the same field again
// replaces the pair. A number field written past this method would leave an outdated pair behind.
void TQMDarstellungDlg::SetNumber(const char* name, double value) {
    const wxString text = fields_->FormatNumber(value, GetDiagramServices().NumberFormat());
    XRCCTRL(*this, name, wxTextCtrl)->ChangeValue(text);
    shownNumbers_[name] = {text, value};
}

// If 3.14159 was shown as 3.14 and the text is still 3.14, the result is 3.14159; after typing
// 3.15 the text is evaluated. The comparison is by text, so retyping 3.14 also gives 3.14159.
double TQMDarstellungDlg::GetNumber(const char* name) {
    const wxString text = XRCCTRL(*this, name, wxTextCtrl)->GetValue();
    const auto shown = shownNumbers_.find(name);
    if (shown != shownNumbers_.end() && shown->second.first == text) return shown->second.second;
    return fields_->EvaluateNumber(text.wc_str());
}
