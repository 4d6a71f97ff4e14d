#include "document/DiagDataArrObj.h"

DiagDataArrObj::DiagDataArrObj(const ZahlFormatObj::NumListFormat& format)
    : ListSeparator(format.ListSeparator),
      DecimalSeparator(format.DecimalSeparator),
      LeadingZero(format.LeadingZero) {}

DiagDataObj* DiagDataArrObj::NewItem() {
    auto* diagram = new DiagDataObj();
    diagram->Graphs.SetNumFormat(
        ZahlFormatObj::NumListFormat(ListSeparator, DecimalSeparator, LeadingZero));
    return diagram;
}
