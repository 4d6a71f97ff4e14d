/*
 * Carries the options between the application object, an OptionsChoices and the dialog's controls.
 * Create goes through CurrentOptionsSettings, FromSettings and ShowChoices; OnOK goes back through
 * Choices, ToSettings and ApplyOptionsSettings. ShowChoices and Choices mirror each other, so a
 * control added to one belongs in the other as well. The colours stay outside this path: their
 * buttons hand the application's colour straight to ChooseColour.
 */
#include "app/TQMOptionenDlg.h"

#include "app/MyApp.h"
#include "controls/ColourPicker.h"

#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

namespace {

// Null when the layout has no such control; the callers below test for that.
wxCheckBox* Box(const wxWindow& dialog, const char* name) {
    return XRCCTRL(dialog, name, wxCheckBox);
}

// A missing box counts as not checked, so Choices reports its option as false.
bool Checked(const wxWindow& dialog, const char* name) {
    const wxCheckBox* box = Box(dialog, name);
    return box && box->GetValue();
}

void Check(const wxWindow& dialog, const char* name, bool on) {
    if (wxCheckBox* box = Box(dialog, name)) box->SetValue(on);
}

bool Selected(const wxWindow& dialog, const char* name) {
    const wxRadioButton* radio = XRCCTRL(dialog, name, wxRadioButton);
    return radio && radio->GetValue();
}

// Only switches on: radio buttons of one group clear each other.
void Select(const wxWindow& dialog, const char* name) {
    if (wxRadioButton* radio = XRCCTRL(dialog, name, wxRadioButton)) radio->SetValue(true);
}

wxTextCtrl* PathField(const wxWindow& dialog) {
    return XRCCTRL(dialog, "ID_ERGEBNIS", wxTextCtrl);
}

wxSpinCtrl* UndoField(const wxWindow& dialog) {
    return XRCCTRL(dialog, "ID_DIAGUNDOCOUNT", wxSpinCtrl);
}

}  // namespace

wxBEGIN_EVENT_TABLE(TQMOptionenDlg, TQMHilfeDlg)
    EVT_BUTTON(wxID_OK, TQMOptionenDlg::OnOKButton)
    EVT_BUTTON(wxID_CANCEL, TQMHilfeDlg::OnCancelClick)
    EVT_BUTTON(XRCID("ID_DIAGCOLOUR"), TQMOptionenDlg::OnDiagColour)
    EVT_BUTTON(XRCID("ID_LABELCOLOUR"), TQMOptionenDlg::OnLabelColour)
    EVT_BUTTON(XRCID("ID_COMMENTCOLOUR"), TQMOptionenDlg::OnCommentColour)
    EVT_BUTTON(XRCID("ID_SELPATH"), TQMOptionenDlg::OnSelectPath)
wxEND_EVENT_TABLE()

TQMOptionenDlg::TQMOptionenDlg() = default;

bool TQMOptionenDlg::Create(wxWindow* parent, wxWindowID id, const wxString& title) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "dlgOptionen")) return false;
    RememberDefaultButton();
    SetId(id);
    SetTitle(title);
    Centre(wxBOTH);
    ShowChoices(OptionsChoices::FromSettings(CurrentOptionsSettings()));
    // ID_SW10 is a check box in this layout, the one for the exponential format.
    if (wxWindow* first = FindWindow(XRCID("ID_SW10"))) first->SetFocus();
    return true;
}

void TQMOptionenDlg::ShowChoices(const OptionsChoices& c) {
    Check(*this, "ID_SW10", c.exponentialFormat);
    Check(*this, "ID_SW21", c.windowsSeparators);
    Check(*this, "ID_SW20", c.functionsLowerCase);
    Check(*this, "ID_WARN_SOLVE", c.warnSolve);
    Check(*this, "ID_WARN_DELETE", c.warnDelete);
    Check(*this, "ID_EMFFORMAT", c.emfFormat);
    Check(*this, "ID_REALRESULTS", c.realResults);
    Check(*this, "ID_FUNCSELVISIBLE", c.funcSelVisible);
    if (wxTextCtrl* path = PathField(*this)) path->ChangeValue(c.filePath);
    Check(*this, "ID_LABELBOLD", c.labelStyle.bold);
    Check(*this, "ID_LABELITALIC", c.labelStyle.italic);
    Check(*this, "ID_LABELUNDERLINE", c.labelStyle.underline);
    Check(*this, "ID_COMMENTBOLD", c.commentStyle.bold);
    Check(*this, "ID_COMMENTITALIC", c.commentStyle.italic);
    Check(*this, "ID_COMMENTUNDERLINE", c.commentStyle.underline);
    Check(*this, "ID_SCROLLTRACK", c.scrollTrack);
    // Two values have a button of their own; whatever else is stored shows as ID_SINGLEPTS, which
    // Choices reads back as GraphSinglePoints.
    Select(*this, c.interpolation == GraphInterpolate       ? "ID_INTERPTS"
                  : c.interpolation == GraphInterpolateMark ? "ID_INTERPTSM"
                                                            : "ID_SINGLEPTS");
    Check(*this, "ID_GRAPHSYMBOL", c.withSymbol);
    Check(*this, "ID_GRAPHFETT", c.boldGraph);
    Check(*this, "ID_DIAGAVAIL", c.diagramAvailable);
    Check(*this, "ID_DIAGFRAME", c.diagramFrame);
    Check(*this, "ID_DIAGENDVALUES", c.endValues);
    Check(*this, "ID_DIAGXVALUESVERT", c.xValuesVertical);
    if (wxSpinCtrl* undo = UndoField(*this)) undo->SetValue(c.undoCount);
}

// Starts from a default OptionsChoices, so the path and the undo count keep their defaults when
// their field is missing.
OptionsChoices TQMOptionenDlg::Choices() const {
    OptionsChoices c;
    c.exponentialFormat = Checked(*this, "ID_SW10");
    c.windowsSeparators = Checked(*this, "ID_SW21");
    c.functionsLowerCase = Checked(*this, "ID_SW20");
    c.warnSolve = Checked(*this, "ID_WARN_SOLVE");
    c.warnDelete = Checked(*this, "ID_WARN_DELETE");
    c.emfFormat = Checked(*this, "ID_EMFFORMAT");
    c.realResults = Checked(*this, "ID_REALRESULTS");
    c.funcSelVisible = Checked(*this, "ID_FUNCSELVISIBLE");
    if (const wxTextCtrl* path = PathField(*this)) c.filePath = path->GetValue();
    // The braces fill the style by position: bold, italic, underline. Reordering the calls would
    // swap the styles.
    c.labelStyle = {Checked(*this, "ID_LABELBOLD"), Checked(*this, "ID_LABELITALIC"),
                    Checked(*this, "ID_LABELUNDERLINE")};
    c.commentStyle = {Checked(*this, "ID_COMMENTBOLD"), Checked(*this, "ID_COMMENTITALIC"),
                      Checked(*this, "ID_COMMENTUNDERLINE")};
    c.scrollTrack = Checked(*this, "ID_SCROLLTRACK");
    // With neither interpolating button checked the result is GraphSinglePoints, so ID_SINGLEPTS
    // itself need not be asked.
    c.interpolation = Selected(*this, "ID_INTERPTS")    ? GraphInterpolate
                      : Selected(*this, "ID_INTERPTSM") ? GraphInterpolateMark
                                                        : GraphSinglePoints;
    c.withSymbol = Checked(*this, "ID_GRAPHSYMBOL");
    c.boldGraph = Checked(*this, "ID_GRAPHFETT");
    c.diagramAvailable = Checked(*this, "ID_DIAGAVAIL");
    c.diagramFrame = Checked(*this, "ID_DIAGFRAME");
    c.endValues = Checked(*this, "ID_DIAGENDVALUES");
    c.xValuesVertical = Checked(*this, "ID_DIAGXVALUESVERT");
    if (const wxSpinCtrl* undo = UndoField(*this)) c.undoCount = undo->GetValue();
    return c;
}

// One reading of the controls serves both the test and the storing. An empty path passes the
// folder test and leaves the working directory alone; a refused path keeps the dialog open with
// the focus in the path field.
void TQMOptionenDlg::OnOK() {
    const OptionsChoices choices = Choices();
    // The whole path is kept, and one that names no folder is not stored: a cut or mistyped
    // path would silently make another folder the working directory.
    if (!choices.filePath.empty() && !wxDirExists(choices.filePath)) {
        wxMessageBox(wxString::Format(_("The default file path \"%s\" is no existing folder."),
                                      choices.filePath),
                     _("Options"), wxOK | wxICON_EXCLAMATION | wxCENTRE, this);
        if (wxTextCtrl* path = PathField(*this)) path->SetFocus();
        return;
    }
    // Taking the current settings as the base keeps whatever ToSettings does not change. From a
    // blank record ApplyOptionsSettings would overwrite those values with defaults.
    OptionsSettings settings = CurrentOptionsSettings();
    choices.ToSettings(settings);
    ApplyOptionsSettings(settings);
    // The working directory belongs to the whole process, so relative file names used anywhere in
    // the program resolve against the new folder from here on.
    if (!settings.FilePath.empty()) wxSetWorkingDirectory(settings.FilePath);
    EndDialog(wxID_OK);
}

// Leads the button to the overridden OnOK, so that both ways of confirming run the same test and
// storing.
void TQMOptionenDlg::OnOKButton(wxCommandEvent&) { OnOK(); }

// Neither CurrentOptionsSettings nor ApplyOptionsSettings handles a colour, so a later OK does not
// write an old one back over the choice made here.
void TQMOptionenDlg::OnDiagColour(wxCommandEvent&) {
    ChooseColour(this, wxGetApp().DiagColour, _("Diagram color"));
}

void TQMOptionenDlg::OnLabelColour(wxCommandEvent&) {
    ChooseColour(this, wxGetApp().LabelFontColour, _("Label color"));
}

void TQMOptionenDlg::OnCommentColour(wxCommandEvent&) {
    ChooseColour(this, wxGetApp().CommentFontColour, _("Comment color"));
}

// Only fills the field: the path reaches the settings when OK has tested it. The chooser starts
// from the path now in the field, and cancelling it leaves the field as it was.
void TQMOptionenDlg::OnSelectPath(wxCommandEvent&) {
    wxTextCtrl* path = PathField(*this);
    if (!path) return;
    wxDirDialog chooser(this, _("Choose the default document path"), path->GetValue(),
                        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxDD_NEW_DIR_BUTTON);
    if (chooser.ShowModal() == wxID_OK) path->ChangeValue(chooser.GetPath());
}

// Returns a copy, which can be edited freely; the application sees nothing of it until
// ApplyOptionsSettings.
OptionsSettings CurrentOptionsSettings() {
    const MyApp& app = wxGetApp();
    OptionsSettings s;
    s.Numberformat = app.Numberformat;
    s.Winseparators = app.Winseparators;
    s.Options = app.Options;
    s.FilePath = app.FilePath;
    s.LabelFontStyle = app.LabelFontStyle;
    s.CommentFontStyle = app.CommentFontStyle;
    s.EditFlags = app.EditFlags;
    s.GraphDarst = app.GraphDarst;
    s.GraphSymb = app.GraphSymb;
    s.GraphOpt = app.GraphOpt;
    s.DiagFlags = app.DiagFlags;
    s.UndoCount = app.UndoCount;
    return s;
}

// Has to cover the same members as CurrentOptionsSettings. One missing here would lose the user's
// change; one missing there would be overwritten here with the default of OptionsSettings at each
// OK.
void ApplyOptionsSettings(const OptionsSettings& s) {
    MyApp& app = wxGetApp();
    app.Numberformat = s.Numberformat;
    app.Winseparators = s.Winseparators;
    app.Options = s.Options;
    app.FilePath = s.FilePath;
    app.LabelFontStyle = s.LabelFontStyle;
    app.CommentFontStyle = s.CommentFontStyle;
    app.EditFlags = s.EditFlags;
    app.GraphDarst = s.GraphDarst;
    app.GraphSymb = s.GraphSymb;
    app.GraphOpt = s.GraphOpt;
    app.DiagFlags = s.DiagFlags;
    app.UndoCount = s.UndoCount;
}
