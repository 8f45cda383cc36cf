/*
 * Pairs an atomic flag, for code that checks, with an eventfd, for code that polls.
 */
#include "platform/cancel_signal.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace quorvane::platform {

CancelSignal::CancelSignal() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CancelSignal::~CancelSignal() {
    if (fd_ >= 0) ::close(fd_);
}

void CancelSignal::cancel() {
    // The flag is set before the write, so a woken poller finds cancelled() true; repeated calls
    // write nothing.
    if (cancelled_.exchange(true)) return;
    std::uint64_t one = 1;
    if (fd_ >= 0) [[maybe_unused]] auto written = ::write(fd_, &one, sizeof one);
}

}  // namespace quorvane::platform
