#include "diagram/gui/DiagramServices.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

namespace {

DiagramServices plainServices;
DiagramServices* installed = nullptr;

}  // namespace

void DiagramServices::SetStatusText(const wxString&, int) {}

int DiagramServices::ShowMessage(const wxString& text, const wxString& caption, long style) {
    return wxMessageBox(text, caption, style, GetTopWindow());
}

wxWindow* DiagramServices::GetTopWindow() {
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

DiagramServices& GetDiagramServices() { return installed ? *installed : plainServices; }

DiagramServices* SetDiagramServices(DiagramServices* services) {
    DiagramServices* previous = installed;
    installed = services;
    return previous;
}
