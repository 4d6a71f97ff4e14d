#pragma once
// Unattended runs, asked for through the environment, so that scripts and tests can start the
// real program, see that it works and end it normally:
//   QM_RUN_CHECK=<file.png>  once the program is idle and drawn, the main window is written to
//                            the file, then the program closes as if the user closed it;
//   QM_QUIT_AT_IDLE=1        at the first idle event "first idle" is written to the standard
//                            output and the program closes at once (start-up timing).
//   QM_RUN_HELP=<topic>      with QM_RUN_CHECK: at the first idle event the help topic is asked
//                            for as a dialog's Help button does, and "help page: " with the page
//                            shown (or "none") is written to the standard error stream.
// In an unattended run log messages go to the standard error stream instead of message boxes,
// and a dialog that would wait for an answer (a file that cannot be opened, say) is not shown:
// its text goes to the standard error stream and the program ends with a failure status.

#include <wx/string.h>

class wxFrame;
class wxWindow;

class RunCheck {
public:
    // Whether the environment asks for an unattended run.
    static bool IsAsked();
    // In an unattended run log messages go to the standard error stream instead of boxes
    // that nobody would close (toolkit asserts always go there).
    static void LogToStderrIfAsked();
    // In an unattended run every modal dialog is refused (reported, ended with Cancel) until
    // Finish.
    static void RefuseDialogsIfAsked();
    static void Finish();
    // Whether a dialog was refused: the run did not go as a user's would.
    static bool Failed();
    // Arms the check for the main frame when the environment asks for one.
    static void ArmIfAsked(wxFrame& frame);
    // The window as the screen shows it, frame decorations and bars included; false when the
    // picture could not be written.
    static bool WriteScreenshot(wxWindow& window, const wxString& path);
};
