/*
 * Loads menus from the resource description and assembles them into the two menu bars. The
 * Calculate and Diagram loaders serve the bars with the plain menu and can put editing items in
 * front on request. File menus are tied to the file history as they are loaded, and a frame that
 * may die before the history needs that tie undone.
 */
#include "app/MenuFactory.h"

#include "app/QMXmlResource.h"

#include <wx/filehistory.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <memory>

wxMenu* MenuFactory::Load(const char* name) { return QMXmlResource::Get()->LoadMenu(name); }

wxMenu* MenuFactory::LoadFileMenu(wxFileHistory* history) {
    wxMenu* menu = Load("menuFile");
    if (menu && history) {
        // UseMenu has the history update this menu from now on; AddFilesToMenu fills this one
        // alone, so menus registered earlier get no second set of entries.
        history->UseMenu(menu);
        history->AddFilesToMenu(menu);
    }
    return menu;
}

wxMenu* MenuFactory::LoadHelpMenu() { return Load("menuHelp"); }

wxMenu* MenuFactory::MakeWindowMenu() {
    auto* menu = new wxMenu;
    menu->Append(wxID_MDI_WINDOW_NEXT, _("&Next"));
    return menu;
}

wxMenu* MenuFactory::LoadCalcMenu(bool withEditItems) {
    wxMenu* menu = Load("menuCalc");
    if (menu && withEditItems) PrependEditItems(*menu, true);
    return menu;
}

wxMenu* MenuFactory::LoadDiagramMenu(bool withEditItems) {
    wxMenu* menu = Load("menuDiagram");
    if (menu && withEditItems) PrependEditItems(*menu, false);
    return menu;
}

void MenuFactory::PrependEditItems(wxMenu& target, bool longForm) {
    std::unique_ptr<wxMenu> edit(Load("menuEdit"));
    if (!edit) return;
    // Prepend inserts at the top, so the separator goes in first and ends up below the items.
    target.PrependSeparator();
    // Positions in "menuEdit", counted from 1 with its separators: Cut 4, Copy 5, Copy with
    // brackets 6, Paste 7, Select all 8. Inserting from the last keeps their order.
    const int last = longForm ? 8 : 6;
    for (int position = last; position >= 4; --position) {
        // Indexes count from 0: the long form takes 7 down to 3, the short form 5 down to 3. Id,
        // label and help are copied because the loaded menu is deleted on return.
        const wxMenuItem* item = edit->FindItemByPosition(position - 1);
        if (!item) continue;
        target.Prepend(item->GetId(), item->GetItemLabel(), item->GetHelp());
    }
}

wxMenuBar* MenuFactory::MakeDocumentMenuBar(wxFileHistory* history) {
    auto* bar = new wxMenuBar;
    bar->Append(LoadFileMenu(history), _("&File"));
    bar->Append(Load("menuEdit"), _("&Edit"));
    bar->Append(Load("menuView"), _("&View"));
    bar->Append(Load("menuInsert"), _("&Insert"));
    bar->Append(LoadCalcMenu(false), _("&Calculate"));
    bar->Append(LoadDiagramMenu(false), _("Dia&gram"));
    bar->Append(Load("menuExtras"), _("E&xtras"));
    bar->Append(MakeWindowMenu(), _("&Window"));
    bar->Append(LoadHelpMenu(), _("&Help"));
    return bar;
}

wxMenuBar* MenuFactory::MakeEmptyMenuBar(wxFileHistory* history) {
    auto* bar = new wxMenuBar;
    bar->Append(LoadFileMenu(history), _("&File"));
    bar->Append(Load("menuExtras"), _("E&xtras"));
    bar->Append(LoadHelpMenu(), _("&Help"));
    return bar;
}

void MenuFactory::DetachFileMenuOnDestroy(wxFrame& frame, wxFileHistory* history) {
    if (!history) return;
    frame.Bind(wxEVT_DESTROY, [&frame, history](wxWindowDestroyEvent& event) {
        event.Skip();
        // Destroy events of child windows climb to the frame too, and must not take the menu off
        // early.
        if (event.GetEventObject() != &frame) return;
        // Menu 0 is File, as both menu bars append it first.
        if (wxMenuBar* bar = frame.GetMenuBar(); bar && bar->GetMenuCount() > 0)
            history->RemoveMenu(bar->GetMenu(0));
    });
}
