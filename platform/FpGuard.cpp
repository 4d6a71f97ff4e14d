#include "platform/FpGuard.h"

int LastMathError = 0;
std::atomic<bool> ForeignFpControlSeen{false};

#ifndef QM_FPGUARD_MXCSR

FpeHandler InstallFpeHandler() {
    FpeHandler previous;
    std::fegetenv(&previous.environment);
    ForeignFpControlSeen.store(true);  // no cheap way to tell: never skip the guard
    std::fesetenv(FE_DFL_ENV);
    return previous;
}

void RestoreFpeHandler(const FpeHandler& previous) { std::fesetenv(&previous.environment); }

#endif
