/*
 * Reports the start and end of a SharedWait scope through two process-wide hooks.
 */
#include "platform/shared_wait.hpp"

#include <atomic>

namespace quorvane::platform {
namespace {

std::atomic<void (*)()> began_hook{nullptr};
std::atomic<void (*)()> ended_hook{nullptr};

}  // namespace

void set_shared_wait_observer(SharedWaitObserver observer) {
    began_hook = observer.began;
    ended_hook = observer.ended;
}

SharedWait::SharedWait() {
    // Loaded once, so the null test and the call use the same pointer.
    if (auto hook = began_hook.load()) hook();
}

SharedWait::~SharedWait() {
    if (auto hook = ended_hook.load()) hook();
}

}  // namespace quorvane::platform
