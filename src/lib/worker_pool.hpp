#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace quorvane::lib {

// Runs posted tasks on worker threads. When every worker is busy a new one is
// started, so a long command never delays a short one. A worker left idle for
// `idle_limit` ends, and once the last busy worker has finished and no task came
// for `quiet_before_trim`, the memory freed by the burst is handed back to the
// system: a burst of calls leaves neither threads nor memory behind. A worker
// blocked waiting for a place for a git child (platform/shared_wait.hpp) is
// parked: once `max_parked` workers are parked, new tasks wait in the queue
// instead of starting more threads that would only queue behind the same git
// children.
class WorkerPool {
public:
    explicit WorkerPool(std::chrono::milliseconds idle_limit = std::chrono::seconds(20),
                        std::chrono::milliseconds quiet_before_trim = std::chrono::milliseconds(50))
        : idle_limit_(idle_limit), quiet_before_trim_(quiet_before_trim) {}
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    // Runs what is queued, then waits for every worker to end.
    ~WorkerPool();

    void post(std::function<void()> task);
    // The workers alive now (busy or idle).
    std::size_t thread_count() const;

    // Called on a worker of this pool as it starts and stops waiting for a shared resource.
    void wait_began();
    void wait_ended();
    // The pool whose worker the calling thread is, or none.
    static WorkerPool* current();

    static constexpr std::size_t max_parked = 32;

    // The pool that runs the program's commands, created on first use.
    static WorkerPool& shared();

private:
    void work();
    // Starts one more worker; the caller holds the mutex.
    void grow();

    const std::chrono::milliseconds idle_limit_;
    const std::chrono::milliseconds quiet_before_trim_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable ended_;
    std::deque<std::function<void()>> queue_;
    std::size_t threads_ = 0;
    std::size_t idle_ = 0;
    std::size_t parked_ = 0;
    bool stopping_ = false;
};

}  // namespace quorvane::lib
