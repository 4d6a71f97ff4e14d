/*
 * Answers the diagram windows by forwarding to the application object, which is held by reference
 * and so must outlive this adapter. Nothing is copied here: the settings and the status bar
 * pointer are read anew at each call, so a change in the application takes effect at once.
 */
#include "app/AppDiagramServices.h"

#include "app/MyApp.h"
#include "editor/gui/TQMEdit.h"

#include <wx/statusbr.h>

void AppDiagramServices::SetStatusText(const wxString& text, int field) {
    wxStatusBar* bar = app_.StatusBar;
    // The bar may be null, and a field number outside its range is ignored.
    if (bar && field >= 0 && field < bar->GetFieldsCount()) bar->SetStatusText(text, field);
}

void AppDiagramServices::ClearStatusText(int field, const wxString& shown) {
    wxStatusBar* bar = app_.StatusBar;
    // Cleared only while the field still shows the given text, so a message put there since then
    // stays.
    if (bar && field >= 0 && field < bar->GetFieldsCount() && bar->GetStatusText(field) == shown)
        bar->SetStatusText(wxEmptyString, field);
}

int AppDiagramServices::NumberFormat() { return app_.Numberformat; }

bool AppDiagramServices::IsZoomInToolChecked() { return app_.IsZoomInToolChecked(); }

wxMenu* AppDiagramServices::LoadDiagramMenu(bool withEditItems) {
    return app_.LoadDiagramMenu(withEditItems);
}

void AppDiagramServices::NewGraphDefaults(uint16_t& symbol, uint16_t& options, uint16_t& style) {
    // The settings are wider than the results; the casts keep their low 16 bits.
    symbol = static_cast<uint16_t>(app_.GraphSymb);
    options = static_cast<uint16_t>(app_.GraphOpt);
    style = static_cast<uint16_t>(app_.GraphDarst);
}

int AppDiagramServices::WriteFormat() { return app_.WriteFormat; }

void AppDiagramServices::SetWriteFormat(int flags) { app_.WriteFormat = flags; }

bool AppDiagramServices::DeleteWarning() { return (app_.Options & OptWarnDelete) != 0; }

wxPoint AppDiagramServices::PageScrollOffset(wxWindow& page) {
    // A page that is not the function editor has the offset (0, 0).
    if (auto* editor = dynamic_cast<TQMEdit*>(&page)) return {editor->HorizontalOffset(), editor->TopOffset()};
    return {};
}
