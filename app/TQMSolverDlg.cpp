#include "app/TQMSolverDlg.h"

#include "app/MyApp.h"
#include "app/QMSolverThread.h"
#include "editor/gui/TQMEdit.h"
#include "expr/ParserObj.h"
#include "expr/WideText.h"
#include "platform/gui/ClipboardState.h"
#include "solver/SolverErrorText.h"
#include "solver/SolverObj.h"

#include <wx/clipbrd.h>
#include <wx/utils.h>

#include <chrono>
#include <string>

wxBEGIN_EVENT_TABLE(TQMSolverDlg, TQMEditDlg)
    EVT_BUTTON(wxID_OK, TQMSolverDlg::OnOKButton)
    EVT_CLOSE(TQMSolverDlg::OnClose)
wxEND_EVENT_TABLE()

namespace {

constexpr unsigned char BoldWithSize = 0x71;
constexpr int HeadingPoints = 12;

}  // namespace

std::chrono::milliseconds TQMSolverDlg::idleShare(10);

TQMSolverDlg::TQMSolverDlg(FunctionArrObj* equations, const wchar_t* searchedLabel,
                           const wchar_t* keepText, const wchar_t* keepTogetherText,
                           std::uint32_t options, ParserObj* documentParser)
    : optionWord(options),
      parser(documentParser),
      stepParser_(std::make_unique<ParserObj>(documentParser ? documentParser->NumFormat()
                                                             : DefaultNumListFormat)) {
    solver = std::make_unique<SolverObj>(equations, searchedLabel, keepText, keepTogetherText,
                                         optionWord, stepParser_.get(),
                                         wxGetApp().DbgOut ? &traceText : nullptr,
                                         &descriptionText);
}

TQMSolverDlg::~TQMSolverDlg() { runner_.Stop(); }

bool TQMSolverDlg::Create(wxWindow* parent, int id, const wxString& title) {
    if (!TQMEditDlg::Create(parent, id, title)) return false;
    solver->Init();
    if (!(optionWord & SolverStepProtocol)) {
        EnableButtons(false);
        StartElimination();
        return true;
    }
    const wxString heading = _("Equations to solve:");
    InsertHeading({heading.wc_str(), L"\r\n", solver->resultText.c_str()});
    if (optionWord & SolverShowRules) Insert(solver->conditionsText.c_str());
    return true;
}

bool TQMSolverDlg::StartElimination() {
    if (StepRunning()) return false;
    CaretToEnd();
    if (optionWord & SolverStepProtocol) {
        const wxString heading = _("Elimination in progress...");
        InsertHeading({heading.wc_str(), L"\r\n"});
    }
    ReportStart(StartStep());
    return true;
}

SolverStepRunner::StartResult TQMSolverDlg::StartStep() {
    return runner_.Start(new QMSolverThread(solver.get()), *solver);
}

void TQMSolverDlg::ReportStart(SolverStepRunner::StartResult result) {
    switch (result) {
    case SolverStepRunner::StartResult::Started:
        return;
    case SolverStepRunner::StartResult::Busy:
        StepFailed(_("Another solver step is running."));
        return;
    case SolverStepRunner::StartResult::Failed:
        StepFailed(_("The solver step could not be started."));
        return;
    }
}

// Only Cancel remains, as after a solver error; nothing is chained.
void TQMSolverDlg::StepFailed(const wxString& message) {
    EnableButtons(false);
    CaretToEnd();
    InsertHeading({message.wc_str()});
    wxBell();
    Insert(L"\r\n");
}

void TQMSolverDlg::OnIdle(wxIdleEvent& event) {
    TQMEditDlg::OnIdle(event);
    // Most steps take far less time than one pass of idle handling over the program's windows
    // (update-UI of every tool and menu item): so a step that ends within a short wait is taken
    // at once, and so is the next one of a chain, for as long as this call's share of time
    // lasts. A long step leaves the dialog to its events between the waits. Chained texts go in
    // unscrolled; the caret is scrolled into view once per call.
    const SolverStepThread::Deadline deadline = std::chrono::steady_clock::now() + idleShare;
    bool processed = false;
    for (;;) {
        const SolverStepRunner::State state = runner_.WaitForEnd(deadline);
        if (state != SolverStepRunner::State::Ended) {
            if (processed) CaretToEnd();
            event.RequestMore(processed || state == SolverStepRunner::State::Running);
            return;
        }
        runner_.Finish();
        ProcessResults();
        processed = true;
        if (std::chrono::steady_clock::now() >= deadline) {
            CaretToEnd();
            event.RequestMore();
            return;
        }
    }
}

void TQMSolverDlg::ProcessResults() {
    CopyTraceToClipboard();
    TQMEdit* editor = Editor();
    if (!editor) return;
    if (solver->errorCode != 0) {
        CaretToEnd();
        const ZTPStr message = SolverErrorText(solver->errorCode, solver->searchedLabel.c_str());
        InsertHeading({message.c_str()});
        wxBell();
        Insert(L"\r\n ");
        if (solver->resultText.Length() > 0 && solver->resultText[0] != L'\r') {
            // An outcome is no error: the equations it speaks of follow as they stand.
            if (SolverCodeIsOutcome(solver->errorCode)) {
                Insert(solver->resultText.c_str());
            } else {
                const wxString isolation = _("Error during isolation of ");
                InsertHeading({isolation.wc_str(), solver->resultText.c_str()});
            }
        }
        InsertConditions();
        CaretToEnd();
        return;
    }
    if (optionWord & SolverStepProtocol) {
        EnableButtons(true);
        CaretToEnd();
        wxString lead;
        const wchar_t* tail = L"";
        if (solver->resultText.Length() == 0) {
            lead = _("No label to eliminate in this equation !");
            tail = L"\r\n";
        } else if (solver->succeeded) {
            lead = _("Solved for ");
        } else if (solver->stepDone) {
            lead = _("Eliminated label ");
        }
        InsertHeading({lead.wc_str(), tail, solver->resultText.c_str()});
        Insert(TakeDescriptionLines().c_str());
        InsertConditions();
        CaretToEnd();
        return;
    }
    if (solver->stepDone) {
        // The next step computes while the protocol lays out this one's text, which is taken
        // from the solver before the step may change it.
        ZTPStr shown(solver->resultText);
        shown.Append(TakeDescriptionLines());
        const SolverStepRunner::StartResult started = StartStep();
        Insert(shown.c_str());
        ReportStart(started);
        return;
    }
    InsertConditions();
    CaretToEnd();
    EnableButtons(true);
    wxBell();
}

wxString TQMSolverDlg::TranslatedDescription(const wxString& line) {
    const wxString whole = wxGetTranslation(line);
    const int colon = line.Find(": ");
    if (whole != line || colon == wxNOT_FOUND) return whole;
    const std::size_t at = static_cast<std::size_t>(colon);
    return wxGetTranslation(line.Left(at)) + line.Mid(at);
}

ZTPStr TQMSolverDlg::TakeDescriptionLines() {
    const unsigned lines = CountLines(descriptionText.c_str());
    ZTPStr text, line;
    // The log ends with a line end, so its last line is empty.
    for (unsigned n = 0; n + 1 < lines; ++n) {
        line.Clear();
        if (!GetLine(descriptionText.c_str(), line, n) || line.Length() == 0) continue;
        text.Append(L" ");
        text.Append(TranslatedDescription(line.c_str()).wc_str());
        text.Append(L"\r\n");
    }
    descriptionText.Clear();
    return text;
}

void TQMSolverDlg::InsertConditions() {
    if (optionWord & SolverShowRules) Insert(solver->conditionsText.c_str());
}

void TQMSolverDlg::OnOKButton(wxCommandEvent&) { OnOK(); }

void TQMSolverDlg::OnOK() {
    if (StepRunning()) {
        wxBell();
        return;
    }
    EnableButtons(false);
    if ((optionWord & SolverStepProtocol) && solver->stepDone && !solver->succeeded &&
        solver->errorCode == 0) {
        StartElimination();
        return;
    }
    EndDialog(solver->succeeded ? wxID_OK : wxID_CANCEL);
}

void TQMSolverDlg::OnCancel() {
    runner_.Stop();
    CopyTraceToClipboard();
    TQMEditDlg::OnCancel();
}

void TQMSolverDlg::OnClose(wxCloseEvent& event) {
    runner_.Stop();
    event.Skip();
}

void TQMSolverDlg::CopyTraceToClipboard() {
    if (!wxGetApp().DbgOut) return;
    if (!wxTheClipboard->Open()) return;
    auto* data = new wxTextDataObject(wxString(traceText.c_str()));
    ClipboardState::Get().NoteWritten(data);
    wxTheClipboard->SetData(data);
    wxTheClipboard->Close();
}

void TQMSolverDlg::InsertHeading(std::initializer_list<const wchar_t*> parts) {
    TQMEdit* editor = Editor();
    if (!editor) return;
    // Only a line that begins with a blank takes a format: every line of the heading, the
    // equations it lists included, gets one, so that all of it shows bold.
    std::wstring text;
    for (const wchar_t* part : parts) {
        for (const wchar_t* at = part; at && *at; ++at) {
            if (!text.empty() && text.back() == L'\n' && *at != L' ' && *at != L'\r') text += L' ';
            text += *at;
        }
    }
    Insert(L" ");
    unsigned start = 0, from = 0;
    editor->GetSelection(start, from);
    Insert(text.c_str());
    unsigned to = 0;
    editor->GetSelection(start, to);
    if (to == from) return;
    editor->SetSelection(from, to, false);
    editor->FormatSelection(BoldWithSize, HeadingPoints);
    editor->SetSelection(to, to, true);
}

// Unscrolled: scrolling draws at once, which costs more than a short step; the caret is scrolled
// into view once the results are in.
void TQMSolverDlg::Insert(const wchar_t* text) {
    if (Editor() && text && *text) Editor()->InsertText(text, false, false, false);
}

void TQMSolverDlg::CaretToEnd() {
    if (TQMEdit* editor = Editor()) {
        const unsigned end = editor->GetTextLength();
        editor->SetSelection(end, end, true);
    }
}
