#pragma once
// Runs a piece of work on a thread of its own with a stack of a chosen size and
// waits for it: for work that needs a deeper stack than the caller's thread has.
#include <cstddef>
#include <functional>
#include <string>

namespace quorvane::platform {

// Empty when the work ran; otherwise the system's reason the thread could not be made.
std::string run_on_thread_with_stack(std::size_t stack_size, const std::function<void()>& work);

}  // namespace quorvane::platform
