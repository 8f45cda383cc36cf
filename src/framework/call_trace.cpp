/*
 * Formats one line per step and writes it to standard error when an environment variable asks for
 * it. The answer is kept in an atomic, so later steps cost one load while tracing is off.
 */
#include "framework/call_trace.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorvane::framework {
namespace {

// 0 unknown, 1 off, 2 on.
std::atomic<int> trace_state{0};

}  // namespace

bool call_trace_on() {
    int state = trace_state.load(std::memory_order_relaxed);
    // Threads may get here together; each works out the state from the same variable, so relaxed
    // order is enough.
    if (state == 0) {
        const char* value = std::getenv("QUORVANE_TRACE_CALLS");
        state = value && std::string_view(value) == "1" ? 2 : 1;
        trace_state.store(state, std::memory_order_relaxed);
    }
    return state == 2;
}

double trace_clock_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

void trace_call(std::uint64_t window_id, std::uint64_t call_id, std::string_view step, std::string_view detail) {
    if (!call_trace_on()) return;
    std::string line = "quorvane-call ";
    char stamp[64];
    // With 13 digits of milliseconds and two 20-digit ids this takes 62 characters and the
    // terminator, within the 64.
    std::snprintf(stamp, sizeof stamp, "%.3f w%llu #%llu ", trace_clock_ms(), static_cast<unsigned long long>(window_id),
                  static_cast<unsigned long long>(call_id));
    line += stamp;
    line += step;
    if (!detail.empty()) {
        line += ' ';
        line += detail;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);  // one write per line: lines of threads do not mix
}

}  // namespace quorvane::framework
