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
        // A script to run in the page, or, for a reply, the reply's JSON text.
        std::string text;
        // The calls this settles: the reply's call, or none for other scripts.
        std::vector<std::uint64_t> call_ids;
        bool is_reply = false;
        bool ok = false;  // a reply's outcome
    };

    // Queues a script; true when nothing was queued, so the caller schedules a drain.
    bool push(std::uint64_t window_id, std::string text, bool urgent = false);
    // Queues the reply to call `call_id`: its JSON text, handed to the page as a
    // value, not as script to read. Replies are never joined with other entries.
    bool push_reply(std::uint64_t window_id, std::uint64_t call_id, bool ok, std::string json, bool urgent = false);
    // Takes every urgent entry, then up to `limit` others in order while their
    // texts stay within `byte_budget` (always at least one); scripts that follow
    // one another for the same window are joined into one text, so each window's
    // entries keep their order within each kind.
    // `more` tells whether any are left.
    std::vector<Script> take(std::size_t limit, std::size_t byte_budget, bool& more);

private:
    std::mutex mutex_;
    std::deque<Script> urgent_;
    std::deque<Script> queue_;
};

}  // namespace quorvane::framework
