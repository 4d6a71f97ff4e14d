#include "platform/FpGuard.h"

int LastMathError = 0;

FpeHandler InstallFpeHandler() {
    FpeHandler previous;
    std::fegetenv(&previous.environment);
    std::fesetenv(FE_DFL_ENV);
    return previous;
}

void RestoreFpeHandler(const FpeHandler& previous) {
    std::fesetenv(&previous.environment);
}
