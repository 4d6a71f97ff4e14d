#pragma once

// The commands a macro may hold, per window class that handles them: the view, the diagram
// window, the editor, and the few handled anywhere. Each entry pairs the command's name (the
// element name in a macro file) with the id its command events carry. The lists are built from
// constant tables on first use, so no static start-up order matters.

#include "expr/FastString.h"
#include "expr/KettObj.h"

struct MacroCommandEntry {
    ZTPStr Name;
    int Id = 0;
};

using MacroCommandList = ListObj<MacroCommandEntry>;

const MacroCommandList& ViewMacroCommands();
const MacroCommandList& DiagramMacroCommands();
const MacroCommandList& EditMacroCommands();
const MacroCommandList& GeneralMacroCommands();

// The first entry with this id that may be recorded (its name begins "CMD_" or "wxID_"),
// searching the view, diagram, editor and general lists in this order; null when none.
const MacroCommandEntry* FindMacroCommand(int id);

// Whether the name is that of an entry of one of the lists.
bool IsMacroCommandName(const wchar_t* name);
