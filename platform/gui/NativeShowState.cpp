#include "platform/gui/NativeShowState.h"

#include <wx/window.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace {

#ifdef __WXGTK__
// GTK's own query, found in the GTK library the toolkit has loaded; true when it is missing.
bool AskGtk(const char* query, wxWindow& window) {
    using Query = int (*)(void*);
    const auto ask = reinterpret_cast<Query>(dlsym(RTLD_DEFAULT, query));
    return !ask || !window.GetHandle() || ask(window.GetHandle());
}
#else
bool AskGtk(const char*, wxWindow&) { return true; }
#endif

}  // namespace

bool IsNativelyVisible(wxWindow& window) { return AskGtk("gtk_widget_get_visible", window); }

bool IsNativelyMapped(wxWindow& window) { return AskGtk("gtk_widget_get_mapped", window); }
