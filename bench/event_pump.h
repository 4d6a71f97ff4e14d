#pragma once
// Lets the program handle what its event loop has waiting, as the benchmarks that drive real
// windows need between their steps. Needs a running toolkit.

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

// Handles what is waiting; true when anything was. With countIdle an idle handler that asks for
// more idle time counts too.
inline bool RunPending(bool countIdle = false)
{
    bool any = false;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop && loop->Pending()) {
        loop->Dispatch();
        any = true;
    }
    if (wxTheApp->HasPendingEvents()) {
        wxTheApp->ProcessPendingEvents();
        any = true;
    }
    if (wxTheApp->ProcessIdle() && countIdle)
        any = true;
    return any;
}

// Runs the loop until nothing happened for quietMilliseconds, or for limitMilliseconds at most.
inline void PumpUntilQuiet(int quietMilliseconds, long limitMilliseconds, bool countIdle = false)
{
    wxStopWatch watch;
    long busy = 0;
    while (watch.Time() - busy < quietMilliseconds && watch.Time() < limitMilliseconds) {
        if (RunPending(countIdle))
            busy = watch.Time();
        else
            wxMilliSleep(2);
    }
}
