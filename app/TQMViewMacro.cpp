// The view's macro commands: recording, ending, and playback one step per posted ICM_MACRO
// (the class's other files: see TQMView.h).

#include "app/TQMView.h"

#include "app/MyApp.h"
#include "app/QMXmlResource.h"
#include "controls/MyMacroRecorder.h"
#include "editor/gui/TQMEditSearch.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

namespace {

// A step lets pending events through; a step event met there must not start another step
// inside the first.
bool stepRunning = false;

class StepGuard {
public:
    StepGuard() { stepRunning = true; }
    ~StepGuard() { stepRunning = false; }
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;
};

wxString AskMacroFile(wxWindow* parent, long style) {
    return wxFileSelector(_("Select macro name"), wxEmptyString, "macro.xml", "xml", "*.xml",
                          style, parent);
}

void ReportUnreadableMacro(const wxString& path) {
    wxMessageBox(_("Error reading macro!"), path, wxOK | wxICON_EXCLAMATION | wxCENTRE,
                 wxTheApp->GetTopWindow());
}

// A sub-macro that could not be read leaves an idle recorder current until the next step
// returns to the outer macro.
bool MacroPlays() { return CurrentMacroRecorder().Playing() || OuterMacroRecorder(); }

// Ends every pass and a running sub-macro: nothing is left to play.
void EndPlayback() {
    for (int tries = 0; tries < 3 && MacroPlays(); ++tries)
        CurrentMacroRecorder().FinishMacro(wxEmptyString);
}

}  // namespace

void TQMView::OnRecordMacro(wxCommandEvent&) {
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    if (recorder.Recording() || recorder.Playing()) return;
    recorder.StartRecording();
}

void TQMView::OnEndMacro(wxCommandEvent&) {
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    if (!recorder.Recording()) {
        recorder.FinishMacro(wxEmptyString);
        return;
    }
    // Cancel gives no name: the recording ends and is dropped.
    const wxString path = AskMacroFile(functionEditor, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    recorder.FinishMacro(path);
}

void TQMView::OnPlayMacro(wxCommandEvent&) {
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    if (recorder.Recording() || recorder.Playing()) return;
    const wxString path = AskMacroFile(functionEditor, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (path.empty()) return;
    if (recorder.LoadMacro(path))
        PostMacroStep();
    else
        ReportUnreadableMacro(path);
}

void TQMView::PostMacroStep() {
    wxCommandEvent step(wxEVT_MENU, XRCID("ICM_MACRO"));
    wxPostEvent(this, step);
}

void TQMView::OnMacroStep(wxCommandEvent&) {
    if (stepRunning || !MacroPlays()) return;
    StepGuard guard;
    // A command may close this view's document.
    wxWeakRef<wxEvtHandler> self(this);
    QMXmlNode* command = CurrentMacroRecorder().GetCurrentCommand();
    if (command) {
        if (!PlayMacroCommand(*command)) return;
    } else if (CurrentMacroRecorder().FinishMacro(wxEmptyString)) {
        return;
    }
    wxTheApp->ProcessPendingEvents();
    if (!self) {
        EndPlayback();
        return;
    }
    if (MacroPlays()) PostMacroStep();
}

bool TQMView::PlayMacroCommand(QMXmlNode& command) {
    wxWeakRef<wxEvtHandler> self(this);
    MyMacroRecorder& recorder = CurrentMacroRecorder();
    QMXmlResource::Get();
    const wxString name(command.GetName().c_str());
    wxCommandEvent event(wxEVT_MENU, XRCID(name));
    event.SetClientData(&command);
    if (recorder.Stepping())
        wxMessageBox(_("Press OK for next step"), wxMessageBoxCaptionStr, wxOK | wxCENTRE);
    wxTheApp->ProcessPendingEvents();
    // The user may have ended the playback meanwhile (which may free the command), or closed
    // the document.
    if (!self) {
        EndPlayback();
        return false;
    }
    if (&CurrentMacroRecorder() != &recorder || !recorder.Playing()) return false;

    QMXmlProperty* attributes = command.GetProperties();
    int windowId = 0;
    if (functionEditor &&
        MyMacroRecorder::GetIntAttribute(attributes, L"window", windowId)) {
        if (wxWindow* window = functionEditor->FindWindow(windowId)) {
            window->SetFocus();
            event.SetEventObject(window);
        }
    }
    int checked = 0;
    if (MyMacroRecorder::GetIntAttribute(attributes, L"checked", checked)) event.SetInt(checked);

    if (name != "ICM_SUBMACRO") {
        ProcessEvent(event);
        if (!self) {
            EndPlayback();
            return false;
        }
        // The handler may have ended the playback.
        if (&CurrentMacroRecorder() == &recorder && recorder.Playing()) recorder.NextCommand();
        return true;
    }
    const QMXmlNode* child = command.GetChildren();
    const wxString path = child ? wxString(child->GetContent().c_str()) : wxString();
    const bool nested = OuterMacroRecorder() != nullptr;
    if (!recorder.StartSubMacro(path)) {
        ReportUnreadableMacro(path);
        // A failed load returns to this macro behind the element by itself; a refused nesting
        // changes nothing.
        if (nested) recorder.NextCommand();
    }
    return true;
}

void TQMView::OnUpdateRecordMacro(wxUpdateUIEvent& event) {
    const MyMacroRecorder& recorder = CurrentMacroRecorder();
    event.Enable(!recorder.Playing() && !recorder.Recording());
}

void TQMView::OnUpdateEndMacro(wxUpdateUIEvent& event) {
    const MyMacroRecorder& recorder = CurrentMacroRecorder();
    event.Enable(recorder.Playing() || recorder.Recording());
}
