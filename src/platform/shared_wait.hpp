#pragma once

namespace quorvane::platform {

// Tells whoever runs the program's tasks that the calling thread is about to
// block until a shared resource (a place for a git child) frees up, and when it
// stops waiting. The command pool uses it so that threads queued behind that
// resource do not count as busy workers: a burst of git commands then waits in
// the pool's queue instead of starting a thread per call.
struct SharedWaitObserver {
    void (*began)() = nullptr;
    void (*ended)() = nullptr;
};

void set_shared_wait_observer(SharedWaitObserver observer);

// Marks the enclosing scope as a wait for a shared resource.
class SharedWait {
public:
    SharedWait();
    ~SharedWait();
    SharedWait(const SharedWait&) = delete;
    SharedWait& operator=(const SharedWait&) = delete;
};

}  // namespace quorvane::platform
