#pragma once

// Where the page windows report the events they handled, so that a macro being recorded gets
// their commands. The macro recorder installs itself here; with nothing installed nothing is
// recorded. The hook decides which events become macro commands.

class wxEvent;

class MacroRecordHook {
public:
    virtual ~MacroRecordHook() = default;
    virtual void RecordMenuEvent(wxEvent& event, int windowId) = 0;

    // nullptr removes the hook; the caller keeps ownership.
    static void Install(MacroRecordHook* hook);
    static MacroRecordHook* Installed();
    static void Record(wxEvent& event, int windowId);
};
