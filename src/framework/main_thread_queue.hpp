#pragma once
// Replies and channel messages on their way to the main thread. Worker threads
// queue scripts; the main thread runs them in batches of a bounded size, one
// batch per turn of its loop, so a burst of replies never keeps it from
// handling the window's own events and new calls.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::framework {

class MainThreadQueue {
public:
    struct Script {
        std::uint64_t window_id;
        std::string text;
    };

    // Queues a script; true when the queue was empty, so the caller schedules a drain.
    bool push(std::uint64_t window_id, std::string text);
    // Takes up to `limit` scripts in order, joined per window into one text each
    // (a window's scripts keep their order). `more` tells whether any are left.
    std::vector<Script> take(std::size_t limit, bool& more);

private:
    std::mutex mutex_;
    std::deque<Script> queue_;
};

}  // namespace quorvane::framework
