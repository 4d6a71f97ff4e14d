/*
 * Forwards handled events to one program-wide hook, which is not owned and must be uninstalled
 * before it is destroyed.
 */
#include "controls/MacroRecordHook.h"

namespace {

MacroRecordHook* g_hook = nullptr;

} // namespace

void MacroRecordHook::Install(MacroRecordHook* hook)
{
    g_hook = hook;
}

MacroRecordHook* MacroRecordHook::Installed()
{
    return g_hook;
}

void MacroRecordHook::Record(wxEvent& event, int windowId)
{
    if (g_hook)
        g_hook->RecordMenuEvent(event, windowId);
}
