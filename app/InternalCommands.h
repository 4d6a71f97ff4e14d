#pragma once
// Internal commands: menu command events whose names begin "ICM_". Windows of a document use
// them to tell the view (and the function editor) about focus, changes and requests; the same
// prefix marks menu commands that a macro never records. Every id is the one the resource
// system gives the name, so the menus, the tool bars and these helpers agree.
//
// The notifications, who sends them, how, and who handles them:
//
// | command              | sender (event object)                          | delivery                    | handled by                         |
// |----------------------|------------------------------------------------|-----------------------------|------------------------------------|
// | ICM_DELWINDOW        | diagram (ICM_DELDIAG), equations window, a     | posted to the function      | view: deletes the window once it   |
// |                      | picture's Delete key                           | editor                      | is still a child of the editor     |
// | ICM_SETMODIFIED      | every editor, a diagram, the single-value      | sent to the parent          | function editor when the sender    |
// |                      | panel                                          |                             | lies inside it; else the view      |
// | ICM_RENUMBERCHILDREN | the editor after an embedded window went       | posted to the editor        | view                               |
// | ICM_EDITSETFOCUS     | every editor taking the focus                  | sent to the parent          | view: the current editor           |
// | ICM_GETFUNKTIONS     | a diagram adjusting its ranges                 | sent to the parent          | view: collects the function lines  |
// | ICM_SETDIAGMODIFIED  | a diagram after a drag or its dialog           | sent to the parent          | view: nothing more                 |
// | ICM_SETAKDIAG        | a diagram taking the focus                     | sent to the parent          | view: the active diagram           |
// | ICM_CLEARMODIFIED    | the view after building a document's windows   | posted to the view          | view: not modified, fresh undo     |
// | ICM_SELECTFUNCTION   | the view after building (catalogue shown)      | posted to the view          | view: the function catalogue       |
// | ICM_ZOOM             | the main frame's zoom box                      | posted to the main frame    | view, through the document manager |
// | ICM_MACRO            | macro playback, once per command               | posted to the view          | view: the next macro step          |
// | ICM_WERTBERECHNEN    | an editor's hover timer (integer: the line)    | sent to the parent          | view: the value of the line        |
// | ICM_DELEDIT          | an equations pane's context menu               | sent to the pane            | the pane: posts ICM_DELWINDOW for  |
// |                      |                                                |                             | its equations window               |
//
// Sent: the sender calls its parent's ProcessEvent and goes on after the handler returned; an
// unhandled command climbs the window tree (embedded window -> function editor -> child
// frame -> view). Posted: queued on the target and climbing from there when the loop is idle,
// so a window named by a posted event may be gone when it arrives; its handler checks.

#include <wx/event.h>

class wxWindow;

namespace Icm {

int DelWindow();
int SetModified();
int RenumberChildren();
int EditSetFocus();
int GetFunctions();
int SetDiagramModified();
int SetActiveDiagram();
int ClearModified();
int SelectFunction();
int Zoom();
int Macro();
int ValueAtLine();

// A menu command event with the id and the sender as its object.
wxCommandEvent Make(int id, wxObject* sender = nullptr);
// Sends the notification to the sender's parent at once; the result says whether a handler
// took it.
bool SendToParent(wxWindow& sender, int id);
// Queues the notification on the target (it runs when the event loop is next idle).
void Post(wxEvtHandler& target, int id, wxObject* sender = nullptr);
// Whether the name is that of an internal command (never recorded).
bool IsInternalName(const wxString& name);

}  // namespace Icm
