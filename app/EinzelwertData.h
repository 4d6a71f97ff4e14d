#pragma once
// What the view hands the single-value panel when it builds one; the panel copies what it
// keeps, and the record goes when the panel is built.

#include "expr/FunctionArrObj.h"
#include "expr/ZahlFormatObj.h"

struct QMComboData;
class TQMEdit;
class TQMView;

struct EinzelwertData {
    FunctionArrObj functions;  // only the empty entry 0
    TQMEdit* editor = nullptr;
    QMComboData* history = nullptr;
    TQMView* view = nullptr;
    ZahlFormatObj::NumListFormat numberFormat;
};
