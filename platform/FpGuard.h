#pragma once
// Floating-point faults are detected without signal traps: a guard clears the fault flags when
// it is installed, guarded code tests them where a fault must end the computation, and removing
// the guard brings back the whole floating-point state it found (flags, rounding, exception
// masks), so guards nest.

#include <atomic>
#include <cfenv>
#include <stdexcept>

#if defined(__SSE2__)
#include <xmmintrin.h>
#define QM_FPGUARD_MXCSR 1
#endif

// Math-library error kinds as the library numbers them.
enum MathErrorKind {
    MathErrorNone = 0,
    MathErrorDomain = 1,
    MathErrorSingularity = 2,
    MathErrorOverflow = 3,
    MathErrorUnderflow = 4,
    MathErrorTotalLoss = 5,
    MathErrorPartialLoss = 6,
    MathErrorStackFault = 7,
};

// The kind of the last math-library error not yet reported, 0 when none is pending. Set by the
// checked math calls (CheckedMath.h); read and cleared by whoever reports it.
extern int LastMathError;

// Set once a guard found the control bits (rounding, traps, denormal handling) not as this
// program leaves them: some other code changes them.
extern std::atomic<bool> ForeignFpControlSeen;

// What a guard found when it was installed. Where doubles are computed in SSE registers the
// guard keeps and sets only the SSE control and status register, which costs a few cycles
// against hundreds for the whole environment; x87 state is left as it is.
struct FpeHandler {
#ifdef QM_FPGUARD_MXCSR
    unsigned mxcsr;
#else
    std::fenv_t environment;
#endif
};

// The exception that ends a guarded computation at an arithmetic fault.
class FloatingPointFault : public std::runtime_error {
public:
    FloatingPointFault() : std::runtime_error("overflow") {}
};

// InstallFpeHandler keeps the current floating-point state and starts a clean one: fault flags
// clear, round to nearest, no traps; RestoreFpeHandler brings the kept state back.
#ifdef QM_FPGUARD_MXCSR
// All exceptions masked (no traps), round to nearest, no flags, denormals kept.
constexpr unsigned CleanMxcsr = 0x1F80;
// Status flags of events that are no fault; nothing tests them.
constexpr unsigned HarmlessMxcsrFlags = _MM_EXCEPT_INEXACT | _MM_EXCEPT_UNDERFLOW | _MM_EXCEPT_DENORM;

// Writing the register costs far more than reading it, and the evaluator installs a guard for
// every point of a graph, so it is written only when the control bits or a fault flag differ
// from the clean state. Restoring writes it only when the guarded code changed it.
inline FpeHandler InstallFpeHandler() {
    FpeHandler previous{_mm_getcsr()};
    if ((previous.mxcsr & ~HarmlessMxcsrFlags) != CleanMxcsr) {
        if ((previous.mxcsr & ~0x3Fu) != CleanMxcsr)  // not just flags
            ForeignFpControlSeen.store(true, std::memory_order_relaxed);
        _mm_setcsr(CleanMxcsr);
    }
    return previous;
}

inline void RestoreFpeHandler(const FpeHandler& previous) {
    if (_mm_getcsr() != previous.mxcsr) _mm_setcsr(previous.mxcsr);
}
#else
FpeHandler InstallFpeHandler();
void RestoreFpeHandler(const FpeHandler& previous);
#endif

// Whether an invalid operation, a division by zero or an overflow happened since the guard
// was installed (or the flags were last cleared).
inline bool FpeFaultPending() {
#ifdef QM_FPGUARD_MXCSR
    return (_mm_getcsr() & (_MM_EXCEPT_INVALID | _MM_EXCEPT_DIV_ZERO | _MM_EXCEPT_OVERFLOW)) != 0;
#else
    return std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0;
#endif
}

// Throws FloatingPointFault when a fault is pending; the flags stay set for the report.
inline void CheckFpeFaults() {
    if (FpeFaultPending()) throw FloatingPointFault();
}

// Ends a guarded computation that ran through: throws FloatingPointFault when a fault is
// pending (the caller then restores as after any failure), else restores the previous state.
inline void FinishFpeGuard(const FpeHandler& previous) {
#ifdef QM_FPGUARD_MXCSR
    unsigned now = _mm_getcsr();  // read once for both: each read costs a few nanoseconds
    if (now & (_MM_EXCEPT_INVALID | _MM_EXCEPT_DIV_ZERO | _MM_EXCEPT_OVERFLOW)) throw FloatingPointFault();
    if (now != previous.mxcsr) _mm_setcsr(previous.mxcsr);
#else
    CheckFpeFaults();
    RestoreFpeHandler(previous);
#endif
}

// Whether a computation that tells its faults from its values may run without a guard, which
// reading the state would cost as much as a short computation. This program never enables
// traps nor flushes denormals; should other code leave such a mode behind, a guard notices it
// on installing and no computation goes unguarded from then on. The rounding mode is checked
// by computing, which costs next to nothing.
inline bool FpeGuardMayBeSkipped() {
    static volatile const double one = 1.0;
    static volatile const double quarterUlp = 0x1p-54;
    const double o = one;
    const double q = quarterUlp;
    return !ForeignFpControlSeen.load(std::memory_order_relaxed) && o + q == o && o + 3 * q != o;
}

// Drops pending fault flags, as the end of a guard drops those its computation raised; where
// the computation ran without a guard, flags pending before it are dropped with them.
inline void ClearFpeFaults() {
#ifdef QM_FPGUARD_MXCSR
    unsigned now = _mm_getcsr();
    const unsigned faults = _MM_EXCEPT_INVALID | _MM_EXCEPT_DIV_ZERO | _MM_EXCEPT_OVERFLOW;
    if (now & faults) _mm_setcsr(now & ~faults);
#else
    std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
#endif
}

// Ends a guarded computation without throwing: restores the previous state and tells whether
// a fault happened under the guard (its flags are dropped with the restore).
inline bool RestoreFpeHandlerAfterFault(const FpeHandler& previous) {
#ifdef QM_FPGUARD_MXCSR
    unsigned now = _mm_getcsr();
    if (now != previous.mxcsr) _mm_setcsr(previous.mxcsr);
    return (now & (_MM_EXCEPT_INVALID | _MM_EXCEPT_DIV_ZERO | _MM_EXCEPT_OVERFLOW)) != 0;
#else
    bool fault = FpeFaultPending();
    RestoreFpeHandler(previous);
    return fault;
#endif
}

// A guard that restores the state it found on every way out of its scope.
class FpeGuard {
public:
    FpeGuard() : previous_(InstallFpeHandler()) {}
    ~FpeGuard() { RestoreFpeHandler(previous_); }
    FpeGuard(const FpeGuard&) = delete;
    FpeGuard& operator=(const FpeGuard&) = delete;

private:
    FpeHandler previous_;
};
