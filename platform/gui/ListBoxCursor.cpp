#include "platform/gui/ListBoxCursor.h"

#include <wx/listbox.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

void PlaceCursorWithoutSelection(wxListBox& list) {
#ifdef __WXGTK__
    if (list.IsEmpty() || !list.m_treeview) return;
    // The program is built without GTK's headers; the calls it needs are found in the GTK
    // library that the toolkit has loaded.
    using NewFirstPath = void* (*)();
    using FreePath = void (*)(void* path);
    using SetCursor = void (*)(void* view, void* path, void* column, int startEditing);
    using GetSelection = void* (*)(void* view);
    using UnselectAll = void (*)(void* selection);
    static const auto newFirstPath = reinterpret_cast<NewFirstPath>(dlsym(RTLD_DEFAULT, "gtk_tree_path_new_first"));
    static const auto freePath = reinterpret_cast<FreePath>(dlsym(RTLD_DEFAULT, "gtk_tree_path_free"));
    static const auto setCursor = reinterpret_cast<SetCursor>(dlsym(RTLD_DEFAULT, "gtk_tree_view_set_cursor"));
    static const auto getSelection =
        reinterpret_cast<GetSelection>(dlsym(RTLD_DEFAULT, "gtk_tree_view_get_selection"));
    static const auto unselectAll =
        reinterpret_cast<UnselectAll>(dlsym(RTLD_DEFAULT, "gtk_tree_selection_unselect_all"));
    if (!newFirstPath || !freePath || !setCursor || !getSelection || !unselectAll) return;
    void* const view = list.m_treeview;
    void* const path = newFirstPath();
    // The list box would report these steps as the user's choice of the first row.
    list.GTKDisableEvents();
    setCursor(view, path, nullptr, 0);
    unselectAll(getSelection(view));
    list.GTKEnableEvents();
    freePath(path);
#else
    (void)list;
#endif
}
