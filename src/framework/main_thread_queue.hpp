#pragma once
// Replies and channel messages on their way to the main thread. Worker threads
// queue scripts; the main thread runs them in batches of a bounded number and
// size, one batch per turn of its loop, so a burst of large replies never keeps
// it from handling the window's own events and new calls. Urgent scripts (the
// replies the main thread gives itself, at once) go ahead of the queue.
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
        // The calls whose replies the text settles (none for channel messages).
        std::vector<std::uint64_t> call_ids;
    };

    // Queues a script; true when nothing was queued, so the caller schedules a drain.
    // `call_id`: the call the script settles, 0 for none.
    bool push(std::uint64_t window_id, std::string text, bool urgent = false, std::uint64_t call_id = 0);
    // Takes every urgent script, then up to `limit` others in order while their
    // texts stay within `byte_budget` (always at least one), joined per window
    // into one text each (a window's scripts keep their order within each kind).
    // `more` tells whether any are left.
    std::vector<Script> take(std::size_t limit, std::size_t byte_budget, bool& more);

private:
    std::mutex mutex_;
    std::deque<Script> urgent_;
    std::deque<Script> queue_;
};

}  // namespace quorvane::framework
