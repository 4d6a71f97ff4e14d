#pragma once
// Scope of a guarded computation: starts with clear floating-point fault flags, tells whether
// an invalid operation, division by zero or overflow happened since, and gives the caller's
// flags back when it ends.

#include <cfenv>

class FloatingPointGuard {
public:
    FloatingPointGuard() {
        std::fegetexceptflag(&saved_, Faults);
        std::feclearexcept(Faults);
    }
    ~FloatingPointGuard() { std::fesetexceptflag(&saved_, Faults); }
    FloatingPointGuard(const FloatingPointGuard&) = delete;
    FloatingPointGuard& operator=(const FloatingPointGuard&) = delete;

    bool FaultPending() const { return std::fetestexcept(Faults) != 0; }

private:
    static constexpr int Faults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
    std::fexcept_t saved_;
};
