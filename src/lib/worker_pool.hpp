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
// children. A worker started but not yet running counts as one that will take a
// queued task: on a machine too busy to run new threads at once, a burst of
// tasks starts at most `max_starting` of them at a time, and each that begins
// starts the next while tasks still wait. However long the tasks, no more than
// `max_threads` workers live at once: past that, a burst waits in the queue
// rather than taking a thread per call from a machine that is already behind.
class WorkerPool {
public:
    // Runs a new worker's body on a thread of its own.
    using ThreadStarter = std::function<void(std::function<void()>)>;

    explicit WorkerPool(std::chrono::milliseconds idle_limit = std::chrono::seconds(20),
                        std::chrono::milliseconds quiet_before_trim = std::chrono::milliseconds(50),
                        ThreadStarter start_thread = {})
        : idle_limit_(idle_limit), quiet_before_trim_(quiet_before_trim), start_thread_(std::move(start_thread)) {}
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
    static constexpr std::size_t max_starting = 16;
    static constexpr std::size_t max_threads = 128;

    // The pool that runs the program's commands, created on first use.
    static WorkerPool& shared();

private:
    void work();
    // Starts one more worker; the caller holds the mutex.
    void grow();
    // Whether queued tasks outnumber the workers that will take them (idle, on
    // their way, and `other_takers`) and one more may start; the caller holds the mutex.
    bool needs_another(std::size_t other_takers) const;

    const std::chrono::milliseconds idle_limit_;
    const std::chrono::milliseconds quiet_before_trim_;
    const ThreadStarter start_thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable ended_;
    std::deque<std::function<void()>> queue_;
    std::size_t threads_ = 0;
    std::size_t idle_ = 0;
    std::size_t parked_ = 0;
    std::size_t starting_ = 0;
    bool stopping_ = false;
};

}  // namespace quorvane::lib
