#include "platform/gui/ManyChildren.h"

#include <wx/region.h>
#include <wx/window.h>

#include <algorithm>
#include <unordered_map>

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

#ifdef __WXGTK__
namespace {

// Turns a GTK scrolled window's overlay scroll bars on or off; whether the widget is a scrolled
// window that had them on.
bool SetOverlayScrolling(void* widget, bool on) {
    using Type = unsigned long (*)();
    using IsA = int (*)(void* instance, unsigned long type);
    using Get = int (*)(void* scrolled);
    using Set = void (*)(void* scrolled, int on);
    static const auto type = Gtk<Type>("gtk_scrolled_window_get_type");
    static const auto isA = Gtk<IsA>("g_type_check_instance_is_a");
    static const auto get = Gtk<Get>("gtk_scrolled_window_get_overlay_scrolling");
    static const auto set = Gtk<Set>("gtk_scrolled_window_set_overlay_scrolling");
    if (!type || !isA || !get || !set || !isA(widget, type())) return false;
    const bool was = get(widget) != 0;
    set(widget, on);
    return was;
}

}  // namespace
#endif

void HideAndRelease(wxWindow& window) {
    window.Hide();
#ifdef __WXGTK__
    using Unrealize = void (*)(void* widget);
    static const auto unrealize = Gtk<Unrealize>("gtk_widget_unrealize");
    void* widget = window.GetHandle();
    if (!unrealize || !widget) return;
    // A scrolled window that gives up its native window forgets its overlay scroll bars but
    // leaves them listening to its scroll positions, so that a position set before it shows
    // again reaches bars that are gone (GTK criticals). Turned off first, the bars are taken
    // down whole; turned on again, they come back with the native window.
    const bool overlay = SetOverlayScrolling(widget, false);
    unrealize(widget);
    if (overlay) SetOverlayScrolling(widget, true);
#endif
}

#ifdef __WXGTK__
// The toolkit's native half of adding a child (wxWindow::AddChildGTK) is private to its window
// class. A held-back child is later put by that same code, reached under its exported name, so
// that it gets exactly what any other child gets (its place moved by the parent's scrolling).
void ToolkitAddChildNative(wxWindow* parent, wxWindow* child)
    __asm__("_ZN8wxWindow11AddChildGTKEPS_");

namespace {

void* NativeParent(const wxWindow& child) {
    using GetParent = void* (*)(void* widget);
    static const auto get = Gtk<GetParent>("gtk_widget_get_parent");
    return get(child.GetHandle());
}

// A widget without a parent keeps the floating reference it was made with, which the toolkit's
// own destruction does not drop: taken and given back here, the widget ends with the window.
void EndFloatingReference(void* widget) {
    using Floating = int (*)(void* object);
    using Reference = void* (*)(void* object);
    using Unreference = void (*)(void* object);
    static const auto floating = Gtk<Floating>("g_object_is_floating");
    static const auto sink = Gtk<Reference>("g_object_ref_sink");
    static const auto unref = Gtk<Unreference>("g_object_unref");
    if (!widget || !floating(widget)) return;
    sink(widget);
    unref(widget);
}

}  // namespace
#endif

void HoldBackNativeChild(wxWindow& child) {
#ifdef __WXGTK__
    child.Bind(wxEVT_DESTROY, [&child](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == &child && IsNativeChildHeldBack(child))
            EndFloatingReference(child.GetHandle());
    });
#else
    PutNativeChild(child);
#endif
}

bool IsNativeChildHeldBack(const wxWindow& child) {
#ifdef __WXGTK__
    return child.GetHandle() && child.GetParent() && !NativeParent(child);
#else
    (void)child;
    return false;
#endif
}

namespace {
unsigned long long childrenPut = 0;
}  // namespace

unsigned long long NativeChildrenPut() { return childrenPut; }

void PutNativeChild(wxWindow& child) {
    ++childrenPut;
#ifdef __WXGTK__
    if (child.GetParent()) ToolkitAddChildNative(child.GetParent(), &child);
#else
    (void)child;
#endif
}

void BringIntoNativeParent(wxWindow& window) {
    for (wxWindow* w = &window; w && !w->IsTopLevel(); w = w->GetParent())
        if (IsNativeChildHeldBack(*w)) PutNativeChild(*w);
}

void ScrollHeldBackChild(wxWindow& child, int dx, int dy) {
#ifdef __WXGTK__
    // A child without a native parent has its place where the program last put it, in the
    // parent's window; moving it with Move would announce a move that the user did not make.
    if (!IsNativeChildHeldBack(child)) return;
    child.m_x += dx;
    child.m_y += dy;
#else
    (void)child;
    (void)dx;
    (void)dy;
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

bool IsHiddenBySiblings(const wxWindow& window, const wxRegion& area) {
#ifdef __WXGTK__
    using WidgetWindow = void* (*)(void* widget);
    using WindowParent = void* (*)(void* gdkWindow);
    // GLib's list cell.
    struct Link {
        void* data;
        Link* next;
        Link* prev;
    };
    using PeekChildren = Link* (*)(void* gdkWindow);
    using Flag = int (*)(void* gdkWindow);
    using Position = void (*)(void* gdkWindow, int* x, int* y);
    using Extent = int (*)(void* gdkWindow);
    static const auto widgetWindow = Gtk<WidgetWindow>("gtk_widget_get_window");
    static const auto windowParent = Gtk<WindowParent>("gdk_window_get_parent");
    static const auto peekChildren = Gtk<PeekChildren>("gdk_window_peek_children");
    static const auto isVisible = Gtk<Flag>("gdk_window_is_visible");
    static const auto isInputOnly = Gtk<Flag>("gdk_window_is_input_only");
    static const auto position = Gtk<Position>("gdk_window_get_position");
    static const auto width = Gtk<Extent>("gdk_window_get_width");
    static const auto height = Gtk<Extent>("gdk_window_get_height");
    if (!widgetWindow || !windowParent || !peekChildren || !isVisible || !isInputOnly || !position ||
        !width || !height || !window.GetHandle() || area.IsEmpty())
        return false;
    void* own = widgetWindow(window.GetHandle());
    void* parent = own ? windowParent(own) : nullptr;
    if (!parent) return false;
    int x = 0, y = 0;
    position(own, &x, &y);
    wxRegion open(area);
    open.Offset(x, y);
    // The list runs from the topmost child down.
    for (Link* link = peekChildren(parent); link && link->data != own; link = link->next) {
        void* sibling = link->data;
        if (!isVisible(sibling) || isInputOnly(sibling)) continue;
        int sx = 0, sy = 0;
        position(sibling, &sx, &sy);
        open.Subtract(wxRect(sx, sy, width(sibling), height(sibling)));
        if (open.IsEmpty()) return true;
    }
    return false;
#else
    (void)window;
    (void)area;
    return false;
#endif
}

std::vector<wxWindow*> ChildrenBottomUp(const wxWindow& parent) {
    std::vector<wxWindow*> children(parent.GetChildren().begin(), parent.GetChildren().end());
#ifdef __WXGTK__
    // GLib's list cell.
    struct Link {
        void* data;
        Link* next;
        Link* prev;
    };
    using Children = Link* (*)(void* container);
    using Free = void (*)(Link* list);
    static const auto containerChildren = Gtk<Children>("gtk_container_get_children");
    static const auto listFree = Gtk<Free>("g_list_free");
    if (!containerChildren || !listFree) return children;
    void* container = nullptr;
    for (const wxWindow* child : children)
        if (child->GetHandle() && (container = NativeParent(*child))) break;
    if (!container) return children;
    // The toolkit draws the children of a page in the order they were put into it, each over
    // those before; raising a child changes which one takes the mouse, not what is drawn.
    std::unordered_map<void*, std::size_t> drawn;
    Link* list = containerChildren(container);
    for (Link* link = list; link; link = link->next) drawn.emplace(link->data, drawn.size());
    listFree(list);
    std::vector<std::pair<std::size_t, wxWindow*>> ranked;
    ranked.reserve(children.size());
    for (wxWindow* child : children) {
        const auto found = drawn.find(child->GetHandle());
        ranked.emplace_back(found == drawn.end() ? drawn.size() : found->second, child);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < ranked.size(); ++k) children[k] = ranked[k].second;
#endif
    return children;
}
