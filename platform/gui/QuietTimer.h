#pragma once

// A repeating timer whose ticks do not wake the toolkit's idle processing. The toolkit's own
// timer wakes it after every tick, and each wake sends update-UI events to every tool bar and
// window; a tick that only blinks something has nothing for them to update. On GTK the ticks
// come from a GLib timeout, elsewhere from the toolkit's timer.

#include <wx/timer.h>

#include <functional>

class QuietTimer {
public:
    explicit QuietTimer(std::function<void()> tick);
    ~QuietTimer();
    QuietTimer(const QuietTimer&) = delete;
    QuietTimer& operator=(const QuietTimer&) = delete;

    // Ticks every milliseconds from now on (a running timer starts again).
    void Start(int milliseconds);
    void Stop();
    bool IsRunning() const;

private:
    static int OnTimeout(void* self);

    std::function<void()> tick_;
    unsigned source_ = 0;  // the GLib source, 0 when none
    wxTimer fallback_;
};
