#include "app/AppDiagramServices.h"

#include "app/MyApp.h"

#include <wx/statusbr.h>

void AppDiagramServices::SetStatusText(const wxString& text, int field) {
    wxStatusBar* bar = app_.StatusBar;
    if (bar && field >= 0 && field < bar->GetFieldsCount()) bar->SetStatusText(text, field);
}

int AppDiagramServices::NumberFormat() { return app_.Numberformat; }

bool AppDiagramServices::IsZoomInToolChecked() { return app_.IsZoomInToolChecked(); }

wxMenu* AppDiagramServices::LoadDiagramMenu(bool withEditItems) {
    return app_.LoadDiagramMenu(withEditItems);
}
