#include "platform/gui/FirstShowSize.h"

#include <wx/toplevel.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

void GiveFirstShowSize(wxTopLevelWindow& window) {
#ifdef __WXGTK__
    if (window.IsShown() || !window.GetHandle()) return;
    // The program is built without GTK's headers; the one call it needs is found in the GTK
    // library that the toolkit has loaded. Its rectangle is GdkRectangle: x, y, width, height.
    struct Allocation {
        int x, y, width, height;
    };
    using SetAllocation = void (*)(void* widget, const Allocation* allocation);
    static const auto setAllocation =
        reinterpret_cast<SetAllocation>(dlsym(RTLD_DEFAULT, "gtk_widget_set_allocation"));
    if (!setAllocation) return;
    const wxSize size = window.GetSize();
    const Allocation allocation{0, 0, size.x, size.y};
    setAllocation(window.GetHandle(), &allocation);
#else
    (void)window;
#endif
}
