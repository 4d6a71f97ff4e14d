/*
 * Keeps one pointer to the services in force and supplies the fallback behaviour of the base
 * class. The pointer is read at each GetDiagramServices call, so a switch shows at the next call,
 * while a reference fetched earlier still names the former object.
 */
#include "diagram/gui/DiagramServices.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/xrc/xmlres.h>

namespace {

DiagramServices plainServices;
DiagramServices* installed = nullptr;

}  // namespace

void DiagramServices::SetStatusText(const wxString&, int) {}

void DiagramServices::ClearStatusText(int, const wxString&) {}

int DiagramServices::ShowMessage(const wxString& text, const wxString& caption, long style) {
    return wxMessageBox(text, caption, style, GetTopWindow());
}

wxWindow* DiagramServices::GetTopWindow() {
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

wxMenu* DiagramServices::LoadDiagramMenu(bool) { return wxXmlResource::Get()->LoadMenu("menuDiagram"); }

wxPoint DiagramServices::PageScrollOffset(wxWindow&) { return {}; }

void DiagramServices::NewGraphDefaults(uint16_t& symbol, uint16_t& options, uint16_t& style) {
    // Those of a fresh installation: bold, with symbols, interpolated.
    symbol = 0;
    options = 1;
    style = 1;
}

DiagramServices& GetDiagramServices() { return installed ? *installed : plainServices; }

// The installed object must stay alive until another call replaces it. A null result means the
// plain services were in force, and passing it back restores them.
DiagramServices* SetDiagramServices(DiagramServices* services) {
    DiagramServices* previous = installed;
    installed = services;
    return previous;
}
