/*
 * Makes diagrams that carry the document's number notation, which the constructor copies from the
 * given format.
 */
#include "document/DiagDataArrObj.h"

#include <memory>

DiagDataArrObj::DiagDataArrObj(const ZahlFormatObj::NumListFormat& format)
    : ListSeparator(format.ListSeparator),
      DecimalSeparator(format.DecimalSeparator),
      LeadingZero(format.LeadingZero) {}

DiagDataObj* DiagDataArrObj::NewItem() {
    // The smart pointer frees the diagram if finishing throws; afterwards the caller owns it.
    auto diagram = std::make_unique<DiagDataObj>();
    FinishNewItem(*diagram);
    return diagram.release();
}

void DiagDataArrObj::FinishNewItem(DiagDataObj& diagram) {
    diagram.Graphs.SetNumFormat(ZahlFormatObj::NumListFormat(ListSeparator, DecimalSeparator, LeadingZero));
}
