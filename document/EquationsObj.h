#pragma once
// The stored state of an equations window on the page.

#include "document/FontRec.h"
#include "document/QMDataIOObj.h"
#include "expr/FastString.h"
#include "expr/KettObj.h"

#include <cstdint>

class EquationsObj : public QMDataIOObj {
public:
    ZTPStr Equations;  // lines separated by "\r\n"
    FontRec Font{L"Arial", 12};
    // Window rectangle in 1/96 inch, height before width; set by the view.
    int32_t WinXPos = 0;
    int32_t WinYPos = 0;
    int32_t WinHeight = 0;
    int32_t WinWidth = 0;
    int32_t Options = 0x12;  // editor display bits, as QMDaten::EditorFlags
    int32_t ScrollPosX = 0;  // 1/96 inch
    int32_t ScrollPosY = 0;  // first visible line
    int32_t SelStart = 0;
    int32_t SelEnd = 0;
};

using EquationsArrObj = ListObj<EquationsObj>;
