#include "lib/worker_pool.hpp"

#include <thread>

#include "platform/freed_memory.hpp"
#include "platform/shared_wait.hpp"

namespace quorvane::lib {
namespace {

thread_local WorkerPool* this_threads_pool = nullptr;

void on_shared_wait_began() {
    if (auto* pool = WorkerPool::current()) pool->wait_began();
}

void on_shared_wait_ended() {
    if (auto* pool = WorkerPool::current()) pool->wait_ended();
}

}  // namespace

WorkerPool::~WorkerPool() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    ended_.wait(lock, [this] { return threads_ == 0; });
}

void WorkerPool::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
    if (idle_ > 0) wake_.notify_one();
    if (needs_another(0)) grow();
}

bool WorkerPool::needs_another(std::size_t other_takers) const {
    // Enough workers already wait for git, or enough are on their way: the
    // queued tasks wait for one of them.
    return queue_.size() > idle_ + starting_ + other_takers && parked_ < max_parked && starting_ < max_starting &&
           threads_ < max_threads;
}

void WorkerPool::grow() {
    ++threads_;
    ++starting_;
    auto body = [this] {
        this_threads_pool = this;
        work();
    };
    if (start_thread_)
        start_thread_(std::move(body));
    else
        std::thread(std::move(body)).detach();
}

void WorkerPool::wait_began() {
    std::lock_guard lock(mutex_);
    ++parked_;
}

void WorkerPool::wait_ended() {
    std::lock_guard lock(mutex_);
    // A task held back while too many workers were parked may start now. Only
    // the step below the limit makes up for one, and only while fewer than
    // `max_parked` workers are running: the worker that stops waiting takes
    // queued tasks itself once its own is done, and tasks that park and unpark
    // in turn around the limit must not start a thread each time.
    const bool at_limit = parked_-- == max_parked;
    if (at_limit && needs_another(0) && threads_ - parked_ < max_parked) grow();
}

WorkerPool* WorkerPool::current() { return this_threads_pool; }

std::size_t WorkerPool::thread_count() const {
    std::lock_guard lock(mutex_);
    return threads_;
}

WorkerPool& WorkerPool::shared() {
    // Never destroyed: detached command tasks may still run while the process exits.
    static auto* pool = [] {
        platform::set_shared_wait_observer({&on_shared_wait_began, &on_shared_wait_ended});
        return new WorkerPool();
    }();
    return *pool;
}

void WorkerPool::work() {
    std::unique_lock lock(mutex_);
    --starting_;
    // Tasks queued while this worker was on its way, beyond the one it takes itself.
    if (needs_another(1)) grow();
    // Whether this worker, the last busy one of a burst, is to hand the freed
    // memory back once the pool has stayed without work for `quiet_before_trim_`.
    // Not at once: calls that follow each other closely (the pages of a history)
    // would each pay for the trim and for faulting the memory in again.
    bool trims = false;
    for (;;) {
        ++idle_;
        const auto has_work = [this] { return stopping_ || !queue_.empty(); };
        bool woken = true;
        if (trims && !wake_.wait_for(lock, quiet_before_trim_, has_work)) {
            trims = false;
            if (idle_ == threads_) {
                lock.unlock();
                platform::return_freed_memory();
                lock.lock();
            }
        }
        if (!has_work()) woken = wake_.wait_for(lock, idle_limit_, has_work);
        trims = false;
        --idle_;
        if (queue_.empty()) {
            // Stopping, or idle for too long: this worker ends.
            if (!woken || stopping_) break;
            continue;
        }
        auto task = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        task();
        task = nullptr;  // its captures are freed before the memory is trimmed
        lock.lock();
        trims = queue_.empty() && idle_ + 1 == threads_;
    }
    --threads_;
    ended_.notify_all();
}

}  // namespace quorvane::lib
