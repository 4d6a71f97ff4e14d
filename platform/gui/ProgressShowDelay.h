#pragma once
// How long a task of the program runs before it shows its progress: one over before anyone
// could read a progress bar shows none. The same for every such task (a calculation, the
// opening of a document, the value table).

#include <chrono>

class ProgressShowDelay {
public:
    static constexpr std::chrono::milliseconds Default{300};

    static std::chrono::milliseconds Get() { return delay_; }
    static void Set(std::chrono::milliseconds delay) { delay_ = delay; }

private:
    static inline std::chrono::milliseconds delay_ = Default;
};
