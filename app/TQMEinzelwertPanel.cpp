/*
 * Evaluates a typed expression, or the editor's current function, at one x and shows the real and
 * imaginary parts; it can also tabulate the editor's definitions at that x. Calculate collects the
 * definitions into functions_, appends a typed expression as a temporary entry, computes with
 * parser_ and removes the entry again. The keypad and InsertText edit the expression box, and
 * insertionPoint_ remembers the caret between them. A successful result leaves its line in
 * insertText_, which OnInsert puts into the editor. InitControls needs the loaded layout, since it
 * looks the controls up by their resource names.
 */
#include "app/TQMEinzelwertPanel.h"

#include "app/InternalCommands.h"
#include "app/MyApp.h"
#include "app/SingleValueResult.h"
#include "app/TQMView.h"
#include "controls/ComboHistory.h"
#include "diagram/gui/TQMWerteDlg.h"
#include "editor/gui/TQMEditSearch.h"
#include "expr/CreateParser.h"
#include "expr/ParserBaseObj.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <string>

namespace {

// The keypad keys; each types the label it shows, except CE, which clears.
const char* const KeypadKeys[] = {
    "ID_7", "ID_8", "ID_9", "ID_DIFF", "ID_BRUCH", "ID_GROESSER", "ID_KLEINER",
    "ID_4", "ID_5", "ID_6", "ID_MAL", "ID_KOMMENT", "ID_LABELANF", "ID_LABELEND",
    "ID_1", "ID_2", "ID_3", "ID_MINUS", "ID_PARALLEL", "ID_KLAUF", "ID_KLZU",
    "ID_0", "ID_SEPARATOR", "ID_E", "ID_PLUS", "ID_GLEICH", "ID_POT", "ID_PI",
    "ID_LN", "ID_SIN", "ID_COS", "ID_TAN", "ID_J", "ID_X", "ID_CE", "ID_W",
};

// The names are turned into ids at each call; a name keeps the same id while the program runs.
bool IsKeypadKey(int id) {
    for (const char* key : KeypadKeys)
        if (wxXmlResource::GetXRCID(key) == id) return true;
    return false;
}

}  // namespace

void TQMEinzelwertPanel::ShowTable(const wxString& table) {
    // The dialog gets a pointer to this local text, which is declared first and so outlives it.
    ZTPStr text(table.wc_str());
    TQMWerteDlg dialog(&text);
    if (dialog.Create(wxGetApp().GetTopWindow(), 3020, _("Condensation table for functions"))) dialog.ShowModal();
}

TQMEinzelwertPanel::TQMEinzelwertPanel(const EinzelwertData* data)
    : functions_(data->functions),
      editor_(data->editor),
      history_(data->history),
      view_(data->view),
      numberFormat_(data->numberFormat) {
    // The arithmetic is fixed for the panel's life: a later change of the option applies to
    // the next panel.
    parser_ = CreateParser();
    parser_->SetNumFormat(numberFormat_);
    parser_->BlankBeforeUnit = false;
    parser_->SetFunctionList(&functions_);
    // The keypad's buttons are not known before the layout is loaded, so their ids are
    // checked when a button event arrives.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        // Handlers bound at run time are asked before the event table, so a button that is no
        // keypad key must be skipped on, or OnCalculate, OnInsert and the other button handlers
        // would not be reached.
        if (IsKeypadKey(event.GetId())) OnKeypad(event);
        else event.Skip();
    });
}

TQMEinzelwertPanel::~TQMEinzelwertPanel() = default;

template <typename T>
T* TQMEinzelwertPanel::Control(const char* name) const {
    // Gives null both when the layout has no such control and when it is of another type, so
    // callers test the result before use.
    return dynamic_cast<T*>(FindWindow(wxXmlResource::GetXRCID(name)));
}

void TQMEinzelwertPanel::InitControls() {
    expressionBox_ = Control<wxComboBox>("ID_DIESEFUNKTXT");
    CheckMode(false);
    if (auto* x = Control<wxTextCtrl>("ID_X1")) {
        ZTPStr zero;
        parser_->FormatValue(zero, 0.0, wxGetApp().Numberformat ? 6 : 5);
        // ChangeValue, unlike SetValue, sends no text event.
        x->ChangeValue(zero.c_str());
    }
    // The keypad types what its keys show: the decimal key the separator the panel reads.
    if (auto* decimal = Control<wxButton>("ID_SEPARATOR")) decimal->SetLabel(numberFormat_.DecimalSeparator.c_str());
    // There is nothing to insert yet; Calculate enables the button after a success and disables it
    // again after an error.
    if (wxWindow* insert = FindWindow(wxID_NO)) insert->Disable();
    if (expressionBox_ && history_) FillComboHistory(*expressionBox_, *history_);
    // Result texts of any length keep the layout.
    for (const char* name : {"ID_ERGEBNIS", "ID_ERGEBNIS1"})
        if (wxWindow* result = FindWindow(wxXmlResource::GetXRCID(name)))
            result->SetWindowStyleFlag(result->GetWindowStyleFlag() | wxST_NO_AUTORESIZE);
    if (expressionBox_) expressionBox_->SetFocus();
}

// Sets both radio buttons, so that they always show opposite states. Calculate later reads its
// mode from ID_AKFUNK alone, which makes this call the way to choose what is computed.
void TQMEinzelwertPanel::CheckMode(bool currentFunction) {
    if (auto* own = Control<wxRadioButton>("ID_DIESEFUNK")) own->SetValue(!currentFunction);
    if (auto* current = Control<wxRadioButton>("ID_AKFUNK")) current->SetValue(currentFunction);
}

// IsDescendant also holds for the box itself, so the focus may be on the combo box or on a text
// window inside it. With the focus elsewhere the last position stays as it was.
void TQMEinzelwertPanel::OnIdle(wxIdleEvent& event) {
    event.Skip();
    // The keypad types where the user last placed the caret in the box, even once a key has
    // taken the focus.
    if (expressionBox_ && wxWindow::FindFocus() && expressionBox_->IsDescendant(wxWindow::FindFocus()))
        insertionPoint_ = static_cast<int>(expressionBox_->GetInsertionPoint());
}

// A key press means the user is writing an expression, so the mode changes to the typed expression
// even if the current function was selected before.
void TQMEinzelwertPanel::OnKeypad(wxCommandEvent& event) {
    CheckMode(false);
    if (!expressionBox_) return;
    expressionBox_->SetFocus();
    if (event.GetId() == XRCID("ID_CE")) {
        expressionBox_->SetValue(wxEmptyString);
        // The remembered caret must go back with the text, or the next key would be inserted at a
        // position the empty box does not have.
        insertionPoint_ = 0;
        return;
    }
    auto* key = dynamic_cast<wxButton*>(event.GetEventObject());
    if (!key) return;
    // GetLabelText leaves out the mnemonic ampersand, so only the visible characters are typed.
    // The decimal key thus types the separator that InitControls gave it as its label.
    const std::wstring expression = KeypadInsert(expressionBox_->GetValue().ToStdWstring(), insertionPoint_,
                                                 key->GetLabelText().ToStdWstring());
    expressionBox_->SetValue(expression);
    // Replacing the whole text moves the caret, so it is put back at the remembered position.
    expressionBox_->SetInsertionPoint(insertionPoint_);
}

// Adds a text from outside to the expression. The work is done on a copy, so when
// AppendToExpression refuses, the box, the focus and the remembered caret stay unchanged.
void TQMEinzelwertPanel::InsertText(const wchar_t* text, int selStart, int selEnd) {
    if (!expressionBox_ || !text) return;
    std::wstring expression = expressionBox_->GetValue().ToStdWstring();
    long from = 0;
    long to = 0;
    if (!AppendToExpression(expression, text, selStart, selEnd, from, to)) return;
    expressionBox_->SetValue(expression);
    expressionBox_->SetFocus();
    expressionBox_->SetSelection(from, to);
    // The next keypad key is typed at the start of the part selected here.
    insertionPoint_ = static_cast<int>(from);
}

// Editing the box selects the typed expression as the thing to compute.
void TQMEinzelwertPanel::OnExpressionChanged(wxCommandEvent&) { CheckMode(false); }

// Computes the current function on a menu command. Without reporting, an error only empties the
// result texts and disables the insert button; no message is asked of the view and the focus stays
// where it is.
void TQMEinzelwertPanel::OnValueRequest(wxCommandEvent&) {
    CheckMode(true);
    Calculate(false);
}

// Serves both the calculate button and the Enter key in the expression box. The mode is left as
// the radio buttons show it, and errors are reported.
void TQMEinzelwertPanel::OnCalculate(wxCommandEvent&) { Calculate(true); }

// Reads x with a parser of its own, so neither parser_ nor functions_ is touched. A layout without
// the field gives x = 0.
double TQMEinzelwertPanel::ReadXValue() const {
    auto* field = Control<wxTextCtrl>("ID_X1");
    if (!field) return 0.0;
    ParserDoubleObj reader;
    reader.SetNumFormat(GetNumListFormat());
    return reader.EvaluateText(field->GetValue().wc_str(), 0.0);
}

void TQMEinzelwertPanel::SetResultTexts(const wxString& real, const wxString& imag) {
    if (auto* result = Control<wxStaticText>("ID_ERGEBNIS")) result->SetLabel(real);
    if (auto* result = Control<wxStaticText>("ID_ERGEBNIS1")) result->SetLabel(imag);
}

// Computes the selected function at x and updates the result texts, the description and the insert
// button. With report set, an error is also passed to the view. In the typed mode the list holds
// one extra entry between AppendNew and DeleteCurrent, so a return added between the two would
// leave it behind.
void TQMEinzelwertPanel::Calculate(bool report) {
    if (!expressionBox_) return;
    const wxString expression = expressionBox_->GetValue();
    // The history belongs to the document: every computation marks it modified.
    if (history_) StoreComboHistory(*expressionBox_, *history_);
    Icm::SendToParent(*this, Icm::SetModified());
    // The search is case-sensitive, so expressions that differ only in case each get an entry,
    // while an exact repeat adds none.
    if (!expression.empty() && expressionBox_->FindString(expression, true) == wxNOT_FOUND)
        expressionBox_->Append(expression);

    auto* current = Control<wxRadioButton>("ID_AKFUNK");
    // A layout without the radio button counts as the typed expression.
    const bool own = !(current && current->GetValue());
    // The definitions are collected anew for each calculation, so edits made in the editor since
    // the last one count. This must come before AppendNew, so that the typed expression is added
    // to the fresh list.
    if (view_) view_->CollectFunctions(&functions_, true, editor_);
    if (own) {
        functions_.AppendNew();
        functions_.Current().Label = L"";
        functions_.Current().Term = expression.wc_str();
    }
    // In the typed mode this is the index of the temporary entry. It is needed twice below: to
    // tell whose error it is and to find the entry for removal.
    const int appended = functions_.Index();
    const double x = ReadXValue();
    // Computing compiles the term in place: the line shows it as written.
    const ZTPStr term(functions_.Current().Term);

    parser_->SetFunctionList(&functions_);
    parser_->ClearComputedFlags();
    std::complex<double> result;
    ParserObj::FehlerRec status;
    parser_->Calculate(result, x, 0.0, &status, 0.0, false, nullptr);

    // Emptied before the outcome is known, so after an error OnInsert finds no line of an earlier
    // result.
    insertText_ = L"";
    // The plain caption is restored first; the name is added below only when the current function
    // was computed without error.
    auto* description = Control<wxStaticText>("ID_FUDESC");
    if (description) description->SetLabel(_("Current &function"));
    wxWindow* insert = FindWindow(wxID_NO);

    if (status.Code != 0) {
        // A typed expression can call definitions of the editor, so the error may lie in one of
        // those. If the expression is entry 4, an error in function 4 puts the caret into the box,
        // while one in function 2 is left to the view.
        const bool inExpression = own && status.Function == appended;
        if (report && view_) {
            view_->ReportCalcError(status, !inExpression, editor_);
            if (inExpression) {
                expressionBox_->SetFocus();
                // Equal ends select nothing and just place the caret at the error.
                expressionBox_->SetSelection(static_cast<long>(status.Position), static_cast<long>(status.Position));
                insertionPoint_ = status.Position;
            }
        }
        SetResultTexts(wxEmptyString, wxEmptyString);
        if (insert) insert->Disable();
    } else {
        CpxObj& entry = functions_.Current();
        // The name is the label followed by the parameters; a typed expression was given an empty
        // label above.
        ZTPStr name(entry.Label);
        name.Append(entry.Parameters);
        ZTPStr realText;
        ZTPStr imagText;
        ZTPStr line;
        FormatResult(result.real(), result.imag(), x, false, name, term, realText, imagText, line);
        SetResultTexts(realText.c_str(), imagText.c_str());
        // "Insert" puts the result line into the editor.
        insertText_ = line;
        if (own) {
            expressionBox_->SetFocus();
            expressionBox_->SetInsertionPoint(insertionPoint_);
        } else if (description && entry.Label.Length() > 0) {
            wxString label(entry.Label.c_str());
            // A label f is shown as [f], while a label that already begins with a bracket is not
            // bracketed twice.
            description->SetLabel(_("Current &function") + (label.StartsWith("[") ? " " + label : " [" + label + "]"));
        }
        if (insert) insert->Enable();
    }
    if (own) {
        // The typed expression never stays in the list.
        functions_.Select(appended);
        functions_.DeleteCurrent();
        functions_.Select(0);
    }
}

// Adds the panel's parser and the program's number format to the call. Calculate passes table as
// false for its single line, OnShowAll as true.
void TQMEinzelwertPanel::FormatResult(double re, double im, double x, bool table, const ZTPStr& name,
                                      const ZTPStr& term, ZTPStr& realText, ZTPStr& imagText,
                                      ZTPStr& line) const {
    FormatSingleValueResult(*parser_, wxGetApp().Numberformat, re, im, x, table, name, term, realText, imagText,
                            line);
}

void TQMEinzelwertPanel::OnInsert(wxCommandEvent&) {
    // The panel's own editor comes first; without one the view's function editor is used, and with
    // neither nothing is inserted.
    TQMEdit* editor = editor_ ? editor_.get() : (view_ ? view_->functionEditor : nullptr);
    // An empty text would replace the editor's selection by nothing.
    if (!editor || insertText_.Length() == 0) return;
    if (insertText_[0] == L'"') {
        // A comment belongs at the end of the caret's line.
        unsigned start = 0;
        unsigned end = 0;
        editor->GetSelection(start, end);
        const int line = editor->GetLineOfPosition(static_cast<int>(start));
        // With a line that starts at 40 and has a visible length of 12, the comment goes in at 52.
        const unsigned lineEnd = editor->GetLineStart(line) + editor->GetLineText(line).VisibleLength();
        // The empty selection also keeps the insertion from replacing text the user had selected.
        editor->SetSelection(lineEnd, lineEnd, false);
    }
    editor->InsertText(insertText_.c_str(), true, true, true);
}

// Tabulates the editor's definitions at the x of the panel. The typed expression takes no part,
// and the single result and insertText_ stay as they are.
void TQMEinzelwertPanel::OnShowAll(wxCommandEvent&) {
    const double x = ReadXValue();
    if (view_) view_->CollectFunctions(&functions_, true, editor_);
    parser_->SetFunctionList(&functions_);
    wxString table;
    const int count = functions_.Count();
    // Entry 0 is left out: with a count of 4, entries 1, 2 and 3 are visited.
    for (int n = 1; n < count; ++n) {
        functions_.Select(n);
        CpxObj& entry = functions_.Current();
        // Unnamed definitions, names beginning with a blank or a control character and
        // definitions with parameters cannot be tabulated.
        if (entry.Parameters.Length() != 0 || entry.Label[0] <= L' ') continue;
        parser_->ForgetPreviousPoints();
        // The entry is selected again after each parser call, so the loop does not depend on which
        // entry such a call leaves current.
        functions_.Select(n);
        std::complex<double> result;
        ParserObj::FehlerRec status;
        parser_->Calculate(result, x, 0.0, &status, 0.0, false, nullptr);
        functions_.Select(n);
        ZTPStr name(functions_.Current().Label);
        // An error in one definition gives its own line and the loop goes on, so the other
        // definitions still appear.
        if (status.Code == 0) {
            ZTPStr realText;
            ZTPStr imagText;
            ZTPStr line;
            FormatResult(result.real(), result.imag(), x, true, name, functions_.Current().Term, realText, imagText,
                         line);
            table << line.c_str() << "\r\n";
        } else {
            // A definition of 0 with a comment keeps the table in the editor's syntax.
            table << name.c_str() << " = 0 \"" << _("Error") << " !\r\n";
        }
    }
    ShowTable(table);
}

void TQMEinzelwertPanel::OnClose(wxCommandEvent&) {
    // The event comes from one of the panel's own buttons: the panel goes once the event is
    // done, and the frame then lays its panes out without it.
    if (view_) view_->ReturnFocusFrom(*this);
    // Hiding takes the panel out of sight at once, while Destroy waits until the button's handler
    // has returned.
    Hide();
    CallAfter([this] { Destroy(); });
}

void TQMEinzelwertPanel::OnHelp(wxCommandEvent&) { wxGetApp().ShowHelpTopic(3011); }

// clang-format off
wxBEGIN_EVENT_TABLE(TQMEinzelwertPanel, wxPanel)
    EVT_IDLE(TQMEinzelwertPanel::OnIdle)
    EVT_MENU(XRCID("ICM_WERTBERECHNEN"), TQMEinzelwertPanel::OnValueRequest)
    EVT_BUTTON(wxID_YES, TQMEinzelwertPanel::OnCalculate)
    EVT_BUTTON(wxID_NO, TQMEinzelwertPanel::OnInsert)
    EVT_BUTTON(wxID_RETRY, TQMEinzelwertPanel::OnShowAll)
    EVT_BUTTON(wxID_CANCEL, TQMEinzelwertPanel::OnClose)
    EVT_BUTTON(wxID_HELP, TQMEinzelwertPanel::OnHelp)
    EVT_TEXT(XRCID("ID_DIESEFUNKTXT"), TQMEinzelwertPanel::OnExpressionChanged)
    EVT_TEXT_ENTER(XRCID("ID_DIESEFUNKTXT"), TQMEinzelwertPanel::OnCalculate)
wxEND_EVENT_TABLE()
// clang-format on
