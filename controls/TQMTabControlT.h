#pragma once

// A resizeable page window class T (wxResizeableControl or wxResizeableParentControl) with the
// keys every document window shares (PageWindowKeys) and a hook that reports every event the
// window handled to the macro recorder with the window's id.

#include "controls/MyMacroRecorder.h"
#include "controls/PageWindowKeys.h"

#include <wx/window.h>
#include <wx/weakref.h>

template <class T>
class TQMTabControlT : public T {
public:
    using T::T;

    bool ProcessEvent(wxEvent& event) override
    {
        // A handler may destroy the window (Cut), after which it must not be read.
        const int windowId = this->GetId();
        wxWeakRef<wxWindow> self(this);
        bool passedOn = false;
        bool* const outer = m_passedOn;
        m_passedOn = &passedOn;
        const bool handled = T::ProcessEvent(event);
        if (self)
            m_passedOn = outer;
        // An event that only a parent handled is the parent's to record.
        if (handled && !passedOn)
            CurrentMacroRecorder().RecordMenuEvent(event, windowId);
        return handled;
    }

    void OnKeyDown(wxKeyEvent& event) { PageWindowKeys::OnKeyDown(*this, event); }

protected:
    // Reached only when none of the window's own handlers took the event.
    bool TryAfter(wxEvent& event) override
    {
        if (m_passedOn)
            *m_passedOn = true;
        return T::TryAfter(event);
    }

private:
    bool* m_passedOn = nullptr;
};
