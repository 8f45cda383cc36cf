#pragma once
// A one-shot "stop now" that another thread raises and a waiting loop can poll
// for alongside its other descriptors (an eventfd).
#include <atomic>

namespace quorvane::platform {

class CancelSignal {
public:
    CancelSignal();
    ~CancelSignal();
    CancelSignal(const CancelSignal&) = delete;
    CancelSignal& operator=(const CancelSignal&) = delete;

    void cancel();
    bool cancelled() const { return cancelled_.load(); }
    // Becomes readable once cancel() was called.
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    std::atomic<bool> cancelled_{false};
};

}  // namespace quorvane::platform
