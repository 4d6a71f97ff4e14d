#include "platform/gui/ManyChildren.h"

#include <wx/window.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

// The program is built without GTK's headers; the calls needed here are found in the GTK library
// that the toolkit has loaded.
namespace {

#ifdef __WXGTK__
template <typename Function>
Function Gtk(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}
#endif

}  // namespace

void HideAndRelease(wxWindow& window) {
    window.Hide();
#ifdef __WXGTK__
    using Unrealize = void (*)(void* widget);
    static const auto unrealize = Gtk<Unrealize>("gtk_widget_unrealize");
    if (unrealize && window.GetHandle()) unrealize(window.GetHandle());
#endif
}

void SetChildVisible(wxWindow& window, bool visible) {
#ifdef __WXGTK__
    using Set = void (*)(void* widget, int visible);
    static const auto set = Gtk<Set>("gtk_widget_set_child_visible");
    if (set && window.GetHandle()) set(window.GetHandle(), visible ? 1 : 0);
#else
    (void)window;
    (void)visible;
#endif
}

bool IsChildVisible(const wxWindow& window) {
#ifdef __WXGTK__
    using Get = int (*)(void* widget);
    static const auto get = Gtk<Get>("gtk_widget_get_child_visible");
    return !get || !window.GetHandle() || get(window.GetHandle()) != 0;
#else
    (void)window;
    return true;
#endif
}

void StyleApart(wxWindow& window) {
#ifdef __WXGTK__
    using GetContext = void* (*)(void* widget);
    using SetParent = void (*)(void* context, void* parent);
    using NewContext = void* (*)();
    static const auto getContext = Gtk<GetContext>("gtk_widget_get_style_context");
    static const auto setParent = Gtk<SetParent>("gtk_style_context_set_parent");
    static const auto newContext = Gtk<NewContext>("gtk_style_context_new");
    if (!getContext || !setParent || !newContext || !window.GetHandle()) return;
    void* context = getContext(window.GetHandle());
    if (!context) return;
    // A widget's style context has no parent of its own: its place in the style tree is the
    // widget's. Giving it one and taking that away again is what cuts the place.
    static void* const stand = newContext();
    setParent(context, stand);
    setParent(context, nullptr);
#else
    (void)window;
#endif
}
