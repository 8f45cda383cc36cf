/*
 * Takes the time limit of a reading git from the environment, or else from the built-in default,
 * and words the error for a run that outlasted it.
 */
#include "git/read_time_limit.hpp"

#include <fmt/format.h>

#include <cstdlib>

namespace quorvane::git {

std::chrono::milliseconds read_time_limit() {
    const char* raw = std::getenv("QUORVANE_GIT_READ_TIME_LIMIT_MS");
    if (raw == nullptr || *raw == '\0') return default_read_time_limit.stretched();
    char* end = nullptr;
    const long long value = std::strtoll(raw, &end, 10);
    // The whole text must be a positive number: "1500" gives 1.5 seconds, while "1500x", "0" and
    // "-1" get the default.
    if (*end != '\0' || value <= 0) return default_read_time_limit.stretched();
    return std::chrono::milliseconds(value);
}

std::string read_time_limit_message(std::chrono::milliseconds limit) {
    const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(limit).count();
    return fmt::format(
        "git did not finish within {:g} seconds and was stopped; a file of the repository may keep it waiting "
        "(a named pipe in place of a file, say)",
        seconds);
}

}  // namespace quorvane::git
