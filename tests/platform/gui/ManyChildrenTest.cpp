#include "platform/gui/ManyChildren.h"

#include "tests/gui_support/GuiTest.h"

#include <wx/scrolwin.h>

#include <dlfcn.h>

namespace {

// Counts the critical messages of GTK and GDK while it lives.
class GtkCriticals {
public:
    GtkCriticals() {
        if (!setHandler || !removeHandler) return;
        gtk_ = setHandler("Gtk", Critical, &Count, &count_);
        gdk_ = setHandler("Gdk", Critical, &Count, &count_);
    }
    ~GtkCriticals() {
        if (gtk_) removeHandler("Gtk", gtk_);
        if (gdk_) removeHandler("Gdk", gdk_);
    }
    int Count() const { return count_; }

private:
    static constexpr int Critical = 1 << 3;  // G_LOG_LEVEL_CRITICAL
    using Handler = void (*)(const char*, int, const char*, void*);
    static void Count(const char*, int, const char*, void* counter) { ++*static_cast<int*>(counter); }
    static inline const auto setHandler = reinterpret_cast<unsigned (*)(const char*, int, Handler, void*)>(
        dlsym(RTLD_DEFAULT, "g_log_set_handler"));
    static inline const auto removeHandler =
        reinterpret_cast<void (*)(const char*, unsigned)>(dlsym(RTLD_DEFAULT, "g_log_remove_handler"));
    unsigned gtk_ = 0;
    unsigned gdk_ = 0;
    int count_ = 0;
};

class HideAndReleaseTest : public qmtest::GuiTest {};

// A window with scroll bars gives up its native window while a document builds, and its scroll
// position is set meanwhile (the frame resizes it); shown again, it scrolls as before.
TEST_F(HideAndReleaseTest, AScrolledWindowTakesScrollPositionsWhileReleasedAndAfter) {
    auto* scrolled = new wxWindow(&Page(), wxID_ANY, wxPoint(10, 10), wxSize(200, 150), wxHSCROLL | wxVSCROLL);
    scrolled->SetScrollbar(wxVERTICAL, 0, 10, 100);
    scrolled->SetScrollbar(wxHORIZONTAL, 0, 10, 100);
    qmtest::Settle();
    scrolled->SetScrollbar(wxVERTICAL, 20, 10, 100);
    qmtest::Settle();

    GtkCriticals criticals;
    HideAndRelease(*scrolled);
    scrolled->SetScrollbar(wxVERTICAL, 40, 10, 100);
    scrolled->SetScrollbar(wxHORIZONTAL, 5, 10, 100);
    qmtest::Pump(100);
    scrolled->Show();
    qmtest::Settle();
    scrolled->SetScrollbar(wxVERTICAL, 60, 10, 100);
    qmtest::Pump(100);

    EXPECT_EQ(0, criticals.Count());
    EXPECT_EQ(60, scrolled->GetScrollPos(wxVERTICAL));
    EXPECT_EQ(5, scrolled->GetScrollPos(wxHORIZONTAL));
    scrolled->Destroy();
}

}  // namespace
