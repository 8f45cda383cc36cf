#pragma once
// How long a test may wait for something: a limit on an ordinary machine,
// stretched by QUORVANE_TEST_SLOWNESS (default 1) on a small or busy one.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace quorvane::testing {

inline double test_slowness() {
    const char* raw = std::getenv("QUORVANE_TEST_SLOWNESS");
    if (raw == nullptr || *raw == '\0') return 1.0;
    try {
        const double value = std::stod(raw);
        return value >= 1.0 ? value : 1.0;
    } catch (...) {
        return 1.0;
    }
}

inline std::chrono::milliseconds test_limit(std::chrono::milliseconds limit) {
    return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(limit.count()) * test_slowness()));
}

/** Polls `done` until it holds or the stretched `limit` has passed; returns whether it held. */
template <class Condition>
bool wait_until(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + test_limit(limit);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace quorvane::testing
