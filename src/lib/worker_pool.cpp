#include "lib/worker_pool.hpp"

#include <malloc.h>

#include <thread>

namespace quorvane::lib {

WorkerPool::~WorkerPool() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    ended_.wait(lock, [this] { return threads_ == 0; });
}

void WorkerPool::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
    if (idle_ >= queue_.size()) {
        wake_.notify_one();
        return;
    }
    ++threads_;
    std::thread([this] { work(); }).detach();
}

std::size_t WorkerPool::thread_count() const {
    std::lock_guard lock(mutex_);
    return threads_;
}

WorkerPool& WorkerPool::shared() {
    // Never destroyed: detached command tasks may still run while the process exits.
    static auto* pool = new WorkerPool();
    return *pool;
}

void WorkerPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        bool woken = wake_.wait_for(lock, idle_limit_, [this] { return stopping_ || !queue_.empty(); });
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
        // The last busy worker of a burst hands the freed memory back.
        if (queue_.empty() && idle_ + 1 == threads_) {
            lock.unlock();
            malloc_trim(0);
            lock.lock();
        }
    }
    --threads_;
    ended_.notify_all();
}

}  // namespace quorvane::lib
