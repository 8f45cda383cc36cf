// The command pool grows while every worker is busy and shrinks when idle.
#include "lib/worker_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvane::lib {
namespace {

using namespace std::chrono_literals;

TEST(WorkerPool, GrowsUnderLoadAndEndsIdleWorkers) {
    WorkerPool pool(100ms);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> started = 0;
    for (int i = 0; i < 20; ++i)
        pool.post([&, released] {
            ++started;
            released.wait();
        });
    while (started < 20) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(pool.thread_count(), 20u);  // a long task never holds up the next one
    release.set_value();
    for (auto until = std::chrono::steady_clock::now() + 5s;
         pool.thread_count() > 0 && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(pool.thread_count(), 0u);
    // An emptied pool still runs what comes next.
    std::promise<int> done;
    pool.post([&] { done.set_value(7); });
    EXPECT_EQ(done.get_future().get(), 7);
}

// Tasks that all block (on anything but git) take a thread each only up to the pool's
// limit; the rest wait in the queue and all of them still run once the first ones end.
TEST(WorkerPool, ABurstOfBlockedTasksStaysWithinTheThreadLimit) {
    WorkerPool pool(100ms);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> started = 0;
    std::atomic<int> finished = 0;
    constexpr int tasks = static_cast<int>(WorkerPool::max_threads) * 3;
    for (int i = 0; i < tasks; ++i)
        pool.post([&, released] {
            ++started;
            released.wait();
            ++finished;
        });
    while (started < static_cast<int>(WorkerPool::max_threads)) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(pool.thread_count(), WorkerPool::max_threads);
    EXPECT_EQ(started.load(), static_cast<int>(WorkerPool::max_threads));
    release.set_value();
    while (finished < tasks) std::this_thread::sleep_for(1ms);
    EXPECT_LE(pool.thread_count(), WorkerPool::max_threads);
}

TEST(WorkerPool, WorkersWaitingForGitDoNotStartAThreadPerCall) {
    WorkerPool pool(100ms);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> parked = 0;
    std::atomic<int> finished = 0;
    auto waiting_for_git = [&, released] {
        WorkerPool::current()->wait_began();
        ++parked;
        released.wait();
        WorkerPool::current()->wait_ended();
        ++finished;
    };
    // As many as may park: a task posted after that waits in the queue until a
    // parked one ends, and these end only once all of them have parked.
    constexpr int first = static_cast<int>(WorkerPool::max_parked);
    for (int i = 0; i < first; ++i) pool.post(waiting_for_git);
    while (parked < first) std::this_thread::sleep_for(1ms);
    const std::size_t threads = pool.thread_count();
    // Every worker now waits for git: a burst behind them queues instead of
    // starting a thread per call.
    constexpr int burst = 2000;
    for (int i = 0; i < burst; ++i) pool.post(waiting_for_git);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(pool.thread_count(), threads);
    release.set_value();
    for (auto until = std::chrono::steady_clock::now() + 20s;
         finished < first + burst && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(finished, first + burst);
    // Draining the burst starts a worker now and then while tasks still wait (how many
    // depends on how fast threads start beside how fast the queue empties), never one per task.
    EXPECT_LT(pool.thread_count(), threads + burst / 10);
}

// On a machine too busy to run a new thread at once, the workers started for a
// burst have not begun when the next tasks come: they count as takers, so the
// burst does not start a thread per task before any of them runs.
TEST(WorkerPool, ABurstStartsFewThreadsAtATimeWhileNoneHasBegun) {
    std::mutex held_mutex;
    std::vector<std::function<void()>> held;  // workers started, not yet running
    std::vector<std::thread> threads;
    std::atomic<int> finished = 0;
    constexpr int burst = 2000;
    std::size_t most_held = 0;
    {
        WorkerPool pool(100ms, 50ms, [&](std::function<void()> body) {
            std::lock_guard lock(held_mutex);
            held.push_back(std::move(body));
        });
        for (int i = 0; i < burst; ++i) pool.post([&] { ++finished; });
        {
            std::lock_guard lock(held_mutex);
            EXPECT_EQ(held.size(), WorkerPool::max_starting);
        }
        // Let the held workers run, a round at a time; each that begins may start the next.
        for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
            std::vector<std::function<void()>> round;
            {
                std::lock_guard lock(held_mutex);
                most_held = std::max(most_held, held.size());
                round.swap(held);
            }
            if (round.empty() && finished == burst) break;
            for (auto& body : round) threads.emplace_back(std::move(body));
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(finished, burst);
        EXPECT_LE(most_held, WorkerPool::max_starting);
    }
    for (auto& thread : threads) thread.join();
}

}  // namespace
}  // namespace quorvane::lib
