#include "platform/gui/PrintOperation.h"

#include <wx/dc.h>

#ifdef __WXGTK__
#include <wx/gtk/print.h>

namespace {

// The print data of a printer DC, which share the toolkit's native data with the printer that
// runs the print, and so name its GTK print operation.
struct PrinterData : wxGtkPrinterDCImpl {
    static wxPrintData& Of(wxGtkPrinterDCImpl& dc) { return (dc.*(&PrinterData::GetPrintData))(); }
};

}  // namespace

void* PrintOperationOf(wxDC& dc)
{
    auto* printer = dynamic_cast<wxGtkPrinterDCImpl*>(dc.GetImpl());
    if (!printer) return nullptr;
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(PrinterData::Of(*printer).GetNativeData());
    return native ? native->GetPrintJob() : nullptr;
}

#else

void* PrintOperationOf(wxDC&)
{
    return nullptr;
}

#endif
