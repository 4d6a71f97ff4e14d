/*
 * Shows the menu while one handler holds back wxEVT_MENU from it and its submenus, keeping the id
 * and check state. PopupMenu returns after the menu closes; then a rebuilt command event goes to
 * the window's handlers.
 */
#include "platform/gui/PopupCommand.h"

#include <wx/menu.h>
#include <wx/window.h>

#include <vector>

namespace {

void CollectMenus(wxMenu& menu, std::vector<wxMenu*>& out)
{
    out.push_back(&menu);
    for (wxMenuItem* item : menu.GetMenuItems())
        if (wxMenu* sub = item->GetSubMenu()) CollectMenus(*sub, out);
}

} // namespace

bool PopupMenuThenRun(wxWindow& window, wxMenu& menu, const wxPoint& at)
{
    bool chosen = false;
    int id = wxID_NONE;
    int checked = -1;
    // The item's event is held back from every level of the menu.
    const auto hold = [&](wxCommandEvent& event) {
        chosen = true;
        id = event.GetId();
        checked = event.GetInt();
    };
    std::vector<wxMenu*> menus;
    CollectMenus(menu, menus);
    for (wxMenu* m : menus) m->Bind(wxEVT_MENU, hold);
    window.PopupMenu(&menu, at);
    // The handler captures locals by reference, so it has to leave the menus before this call
    // returns.
    for (wxMenu* m : menus) m->Unbind(wxEVT_MENU, hold);
    if (!chosen) return false;
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(&menu);
    command.SetInt(checked);
    window.HandleWindowEvent(command);
    return true;
}
