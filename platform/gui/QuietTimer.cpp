/*
 * Runs the tick callback from a GLib timeout when both library calls were found, and otherwise
 * from a wxTimer. A nonzero source_ marks the GLib timeout as running; Stop ends either kind, and
 * Start and the destructor go through it.
 */
#include "platform/gui/QuietTimer.h"

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace {

// The program is built without GLib's headers; the calls are found in the GLib library that
// the toolkit has loaded.
#ifdef __WXGTK__
using AddTimeout = unsigned (*)(unsigned interval, int (*function)(void*), void* data);
using RemoveSource = int (*)(unsigned source);
const auto addTimeout = reinterpret_cast<AddTimeout>(dlsym(RTLD_DEFAULT, "g_timeout_add"));
const auto removeSource = reinterpret_cast<RemoveSource>(dlsym(RTLD_DEFAULT, "g_source_remove"));
const bool haveGLib = addTimeout && removeSource;
#else
const bool haveGLib = false;
#endif

} // namespace

QuietTimer::QuietTimer(std::function<void()> tick) : tick_(std::move(tick))
{
    fallback_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { tick_(); });
}

// The timeout holds a bare pointer to this object, so it must not outlive it.
QuietTimer::~QuietTimer() { Stop(); }

void QuietTimer::Start(int milliseconds)
{
    // Overwriting source_ while an earlier timeout runs would lose the id needed to remove it.
    Stop();
#ifdef __WXGTK__
    if (haveGLib) {
        source_ = addTimeout(static_cast<unsigned>(milliseconds), &QuietTimer::OnTimeout, this);
        return;
    }
#endif
    fallback_.Start(milliseconds);
}

void QuietTimer::Stop()
{
#ifdef __WXGTK__
    if (source_) removeSource(source_);
#endif
    source_ = 0;
    fallback_.Stop();
}

bool QuietTimer::IsRunning() const { return source_ != 0 || fallback_.IsRunning(); }

int QuietTimer::OnTimeout(void* self)
{
    static_cast<QuietTimer*>(self)->tick_();
    return 1;  // keep the source
}
