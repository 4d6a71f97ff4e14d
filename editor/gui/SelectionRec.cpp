/*
 * Stores the selection's ends, reporting changes to the macro recorder on request, and sorts
 * copies of them.
 */
#include "editor/gui/SelectionRec.h"

#include "controls/MyMacroRecorder.h"
#include "editor/gui/TQMEdit.h"

void SelectionRec::Set(const TextPos& newStart, const TextPos& newEnd, bool record)
{
    // Compared before the ends are overwritten, so setting the same selection again records
    // nothing.
    if (record && owner && recording && owner->GetEditMode() != EditMode::DialogEditor &&
        (newStart != start || newEnd != end)) {
        MyMacroRecorder& recorder = CurrentMacroRecorder();
        if (recorder.Recording() && recorder.AddCommand(L"CMD_SETEDITSELECTION", owner->GetId()))
            recorder.AddRangeAttributes(newStart.column, newStart.line, newEnd.column, newEnd.line);
    }
    start = newStart;
    end = newEnd;
}

// Set does not update the ordered copies, so call this before reading them.
void SelectionRec::Order()
{
    if (end < start) {
        orderedStart = end;
        orderedEnd = start;
    } else {
        orderedStart = start;
        orderedEnd = end;
    }
}
