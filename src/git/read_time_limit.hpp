#pragma once
// How long git may run for a command that only reads. A read that has not
// finished by then waits on something that will never come (a named pipe that
// a repository file was replaced with, say); git and everything it started are
// ended and the call fails with the message below, instead of holding a worker
// and the window for ever. The limit is far above any read of a large
// repository; QUORVANE_GIT_READ_TIME_LIMIT_MS sets another one.
#include <chrono>
#include <string>

#include "platform/wait_limit.hpp"

namespace quorvane::git {

inline constexpr platform::WaitLimit default_read_time_limit{std::chrono::minutes(5)};

std::chrono::milliseconds read_time_limit();

// "git did not finish within <n> seconds and was stopped ..."
std::string read_time_limit_message(std::chrono::milliseconds limit);

}  // namespace quorvane::git
