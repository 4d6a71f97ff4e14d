/*
 * Gives the default answers to what an editor asks of its application and holds the pointer to the
 * installed replacement. Current() looks at that pointer on each call, so a reference fetched
 * before Install() still names the earlier services.
 */
#include "editor/gui/EditServices.h"

#include "platform/gui/PopupCommand.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

const char* const TextDataFormatName = "Quarvelmatix Text Data 1.0";

namespace {

EditServices* installed = nullptr;

} // namespace

wxDataFormat EditServices::TextDataFormat() const { return wxDataFormat(TextDataFormatName); }

wxWindow* EditServices::TopWindow() const { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

wxMenu* EditServices::LoadMenu(const wxString& name) const
{
    return wxXmlResource::Get()->LoadMenu(name);
}

// The default menu is the same with or without edit items.
wxMenu* EditServices::LoadCalcMenu(bool) const { return LoadMenu("menuCalc"); }

void EditServices::ShowPopupMenu(wxWindow& window, wxMenu& menu, const wxPoint& at) const
{
    PopupMenuThenRun(window, menu, at);
}

EditServices& EditServices::Current()
{
    static EditServices fallback;
    return installed ? *installed : fallback;
}

void EditServices::Install(EditServices* services) { installed = services; }
