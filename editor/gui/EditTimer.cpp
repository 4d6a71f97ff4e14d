/*
 * Passes each expiry of the hover timer to the editor.
 */
#include "editor/gui/EditTimer.h"

#include "editor/gui/TQMEdit.h"

void EditTimer::Notify() { editor_.PostValueAtMouse(); }
