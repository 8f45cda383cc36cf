#include "platform/wait_limit.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

namespace quorvane::platform {

namespace {
// A stretch past this is a typo, not a slower machine: waits stay bounded.
constexpr double largest_stretch = 1000.0;
}  // namespace

double wait_stretch() {
    const char* raw = std::getenv("QUORVANE_TEST_SLOWNESS");
    if (raw == nullptr || *raw == '\0') return 1.0;
    char* end = nullptr;
    const double value = std::strtod(raw, &end);
    while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
    if (end == raw || end == nullptr || *end != '\0' || !std::isfinite(value) || value < 1.0) return 1.0;
    return value > largest_stretch ? largest_stretch : value;
}

std::chrono::milliseconds WaitLimit::stretched() const {
    return std::chrono::milliseconds(std::llround(static_cast<double>(written_.count()) * wait_stretch()));
}

}  // namespace quorvane::platform
