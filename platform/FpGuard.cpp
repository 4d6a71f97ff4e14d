#include "platform/FpGuard.h"

int LastMathError = 0;

#ifndef QM_FPGUARD_MXCSR

FpeHandler InstallFpeHandler() {
    FpeHandler previous;
    std::fegetenv(&previous.environment);
    std::fesetenv(FE_DFL_ENV);
    return previous;
}

void RestoreFpeHandler(const FpeHandler& previous) { std::fesetenv(&previous.environment); }

#endif
