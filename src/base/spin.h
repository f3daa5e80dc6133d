#pragma once

#include <chrono>

namespace Qel::inline Base {

/// Tells the processor that this thread is waiting in a loop.
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

/// Spins until `done` answers true or `time` is up; answers whether it was done. For waits that are usually shorter
/// than waking a sleeping thread takes (tens of microseconds here).
template <class Done>
bool SpinUntil(std::chrono::steady_clock::duration time, Done done) {
    const auto until = std::chrono::steady_clock::now() + time;
    for (;;) {
        for (int i = 0; i < 32; ++i) {
            if (done()) {
                return true;
            }
            SpinPause();
        }
        if (std::chrono::steady_clock::now() >= until) {
            return done();
        }
    }
}

} // namespace Qel::inline Base
