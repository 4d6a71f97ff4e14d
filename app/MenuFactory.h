#pragma once
// Every menu bar and context menu comes from the user-interface description through these
// functions; frames and windows never load menus themselves. The caller owns what it gets.

class wxFileHistory;
class wxFrame;
class wxMenu;
class wxMenuBar;

class MenuFactory {
public:
    // A menu of the description by name (e.g. "menuEdit"); null when it lacks one.
    static wxMenu* Load(const char* name);

    // "menuFile" with the file history's entries; the history keeps it up to date.
    static wxMenu* LoadFileMenu(wxFileHistory* history);
    static wxMenu* LoadHelpMenu();
    // The Window menu of the tabbed documents: Next, which shows the next tab (after the last
    // comes the first). Cascading, tiling and arranging icons have no meaning for tabs.
    static wxMenu* MakeWindowMenu();
    // "menuCalc" with the long form of editing items in front, when asked.
    static wxMenu* LoadCalcMenu(bool withEditItems);
    // "menuDiagram" with the short form of editing items in front, when asked.
    static wxMenu* LoadDiagramMenu(bool withEditItems);
    // Puts copies of the editing items at the top of the menu, then a separator: Cut, Copy,
    // Copy with brackets, Paste and Select all (long form) or Cut, Copy and Copy with brackets.
    static void PrependEditItems(wxMenu& target, bool longForm);

    // File, Edit, View, Insert, Calculate, Diagram, Extras, Window, Help.
    static wxMenuBar* MakeDocumentMenuBar(wxFileHistory* history);
    // File, Extras, Help: the main frame's bar while no document is open.
    static wxMenuBar* MakeEmptyMenuBar(wxFileHistory* history);

    // Takes the frame's file menu off the history when the frame is destroyed.
    static void DetachFileMenuOnDestroy(wxFrame& frame, wxFileHistory* history);
};
