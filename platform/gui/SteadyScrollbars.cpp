#include "platform/gui/SteadyScrollbars.h"

#include <wx/window.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

void KeepScrollbarsSteady(wxWindow& window)
{
#ifdef __WXGTK__
    // The program is built without GTK's headers; the calls it needs are found in the GTK
    // library the toolkit has loaded. A window with scroll bars is a scrolled window natively.
    using TypeOf = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using SetOverlay = void (*)(void*, int);
    static const auto scrolledType = reinterpret_cast<TypeOf>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_type"));
    static const auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    static const auto setOverlay =
        reinterpret_cast<SetOverlay>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));
    void* widget = window.GetHandle();
    if (!widget || !scrolledType || !isA || !setOverlay || !isA(widget, scrolledType())) return;
    setOverlay(widget, 0);
#else
    (void)window;
#endif
}
