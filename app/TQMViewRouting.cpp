// The routing entry point of TQMView (the class's other files: see TQMView.h).

#include "app/TQMView.h"

#include "controls/MyMacroRecorder.h"
#include "diagram/gui/TQMGraphControl.h"
#include "document/gui/TQMDocument.h"
#include "editor/gui/TQMEditSearch.h"

#include <wx/event.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

namespace {

// The event being routed. A command that the view passes on to a window climbs back through
// the child frame to the view; meeting the same event again, the view declines at once. The
// previous value is restored afterwards, so routes of different events nest.
const wxEvent* routedEvent = nullptr;

class RouteGuard {
public:
    explicit RouteGuard(const wxEvent& event) : previous_(routedEvent) { routedEvent = &event; }
    ~RouteGuard() { routedEvent = previous_; }
    RouteGuard(const RouteGuard&) = delete;
    RouteGuard& operator=(const RouteGuard&) = delete;

private:
    const wxEvent* previous_;
};

// Handlers that issue commands of their own while the view's table runs must not have those
// recorded; the flag is put back as it was found, so nested dispatches keep it set.
class SuppressRecording {
public:
    SuppressRecording() : previous_(CurrentMacroRecorder().Suppress) {
        CurrentMacroRecorder().Suppress = true;
    }
    // A played step may end a sub-macro and free its recorder: the flag goes back on whichever
    // recorder is current then.
    ~SuppressRecording() { CurrentMacroRecorder().Suppress = previous_; }
    SuppressRecording(const SuppressRecording&) = delete;
    SuppressRecording& operator=(const SuppressRecording&) = delete;

private:
    bool previous_;
};

bool IsAltKey(const wxEvent& event) {
    const auto* key = dynamic_cast<const wxKeyEvent*>(&event);
    return key && key->AltDown();
}

bool IsMenuOrUpdate(const wxEvent& event) {
    return event.GetEventType() == wxEVT_MENU || event.GetEventType() == wxEVT_UPDATE_UI;
}

}  // namespace

bool TQMView::TryBefore(wxEvent& event) { return Route(event); }

bool TQMView::Route(wxEvent& event) {
    if (routedEvent == &event) return false;
    RouteGuard guard(event);

    const int windowId = RecordingWindowId();
    bool handled;
    {
        SuppressRecording suppress;
        handled = Dispatch(event);
    }
    if (handled) CurrentMacroRecorder().RecordMenuEvent(event, windowId);
    if (IsAltKey(event)) return false;
    if (!handled && activeDiagram && event.GetEventType() == wxEVT_UPDATE_UI) {
        // The diagram answers for its own items only: climbing on to its parent, the function
        // editor would answer an editor item for whichever editor has the focus.
        wxPropagationDisabler diagramOnly(event);
        handled = activeDiagram->GetEventHandler()->ProcessEvent(event);
    }
    if (handled || !IsMenuOrUpdate(event)) return handled;
    return PassOn(event);
}

// The document's table first, then the view's own.
bool TQMView::Dispatch(wxEvent& event) {
    wxDocument* doc = GetDocument();
    if (doc && doc->ProcessEventLocally(event)) return true;
    event.Skip(false);
    return SearchEventTable(const_cast<wxEventTable&>(sm_eventTable), event);
}

bool TQMView::PassOn(wxEvent& event) {
    if (!document || !functionEditor) return false;
    // "Delete diagram window" goes to the diagram it deletes (which asks first), wherever the
    // focus is.
    if (event.GetEventType() == wxEVT_MENU && event.GetId() == XRCID("ICM_DELDIAG"))
        if (TQMGraphControl* diagram = DiagramToDelete()) {
            wxPropagationDisabler onlyThere(event);
            return diagram->GetEventHandler()->ProcessEvent(event);
        }
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* target = functionEditor;
    if (auto* editor = dynamic_cast<TQMEdit*>(focus); editor && editor != functionEditor)
        target = editor;
    else if (wxWindow* child = DirectChildOfEditor(focus))
        target = child;
    return target->GetEventHandler()->ProcessEvent(event);
}

int TQMView::RecordingWindowId() const {
    wxWindow* focus = wxWindow::FindFocus();
    if (!functionEditor || !focus) return 0;
    if (focus == functionEditor) return functionEditor->GetId();
    wxWindow* child = DirectChildOfEditor(focus);
    return child ? child->GetId() : 0;
}

wxWindow* TQMView::DirectChildOfEditor(wxWindow* window) const {
    return window && functionEditor && window->GetParent() == functionEditor ? window : nullptr;
}
