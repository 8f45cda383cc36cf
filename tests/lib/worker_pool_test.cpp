// The command pool grows while every worker is busy and shrinks when idle.
#include "lib/worker_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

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

}  // namespace
}  // namespace quorvane::lib
