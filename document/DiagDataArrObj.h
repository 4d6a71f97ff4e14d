#pragma once
// The diagrams of a document. New diagrams write and read their graph texts in the document's
// notation.

#include "document/DiagDataObj.h"
#include "expr/FastString.h"
#include "expr/KettObj.h"
#include "expr/ZahlFormatObj.h"

#include <cstdint>

class DiagDataArrObj : public ListObj<DiagDataObj> {
public:
    explicit DiagDataArrObj(const ZahlFormatObj::NumListFormat& format);
    DiagDataObj* NewItem() override;

    ZTPStr ListSeparator;
    ZTPStr DecimalSeparator;
    int16_t LeadingZero = 0;

protected:
    bool MakesNewItemsInPlace() const override { return true; }
    void FinishNewItem(DiagDataObj& diagram) override;
};

// Diagram records owned elsewhere (the view's windows while a document is saved).
using DiagDataPtArrObj = ListObj<DiagDataObj*>;
