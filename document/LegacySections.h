#pragma once
// The sections of a legacy text document that fill the current picture, equations window or
// diagram. Their keys are matched exactly: a "#" must stand in the line, followed by the number.

#include "document/DiagDataObj.h"
#include "document/EquationsObj.h"
#include "document/LegacyInput.h"
#include "document/LegacyLine.h"
#include "document/PictureObj.h"

// How numbers and sizes of the document are read.
struct LegacyReadState {
    int Version = 0;
    // Numbers of diagram keys may carry a blank before a unit letter until the function lines.
    bool BlankBeforeUnit = true;
};

// True when the line holds a picture key (and the field was set). "Picture_Data" takes the
// picture's bytes from behind the line, no more than the file still holds.
bool ReadLegacyPictureKey(PictureObj& picture, const LegacyLine& line, LegacyInput& input);

// True when the line holds an equations key (and the field was set).
bool ReadLegacyEquationsKey(EquationsObj& window, const LegacyLine& line, LegacyInput& input);

// Sets the field of a diagram key; other lines change nothing.
void ReadLegacyDiagramKey(DiagDataObj& diagram, const LegacyLine& line, LegacyInput& input,
                          const LegacyReadState& state);
