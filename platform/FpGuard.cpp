#include "platform/FpGuard.h"

int LastMathError = 0;

#ifdef QM_FPGUARD_MXCSR

namespace {
// All exceptions masked (no traps), round to nearest, no flags, denormals kept.
constexpr unsigned CleanMxcsr = 0x1F80;
}  // namespace

FpeHandler InstallFpeHandler() {
    FpeHandler previous{_mm_getcsr()};
    _mm_setcsr(CleanMxcsr);
    return previous;
}

void RestoreFpeHandler(const FpeHandler& previous) { _mm_setcsr(previous.mxcsr); }

#else

FpeHandler InstallFpeHandler() {
    FpeHandler previous;
    std::fegetenv(&previous.environment);
    std::fesetenv(FE_DFL_ENV);
    return previous;
}

void RestoreFpeHandler(const FpeHandler& previous) { std::fesetenv(&previous.environment); }

#endif
