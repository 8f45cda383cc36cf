/*
 * Keeps scripts and replies in two deques under one mutex and hands them out in batches, merging
 * neighbouring scripts for one window. Both push functions report whether the two deques were
 * empty, which is the caller's sign to schedule a drain. A take empties the urgent deque first and
 * then a bounded part of the other.
 */
#include "framework/main_thread_queue.hpp"

namespace quorvane::framework {

namespace {

void join_into(std::vector<MainThreadQueue::Script>& batch, MainThreadQueue::Script next) {
    if (!batch.empty()) {
        auto& last = batch.back();
        if (!last.is_reply && !next.is_reply && last.window_id == next.window_id) {
            last.text += '\n';
            last.text += next.text;
            return;
        }
    }
    batch.push_back(std::move(next));
}

}  // namespace

bool MainThreadQueue::push(std::uint64_t window_id, std::string text, bool urgent) {
    std::lock_guard lock(mutex_);
    const bool was_empty = queue_.empty() && urgent_.empty();
    // One failing script (a page handler that throws) must not stop the rest of its batch.
    (urgent ? urgent_ : queue_).push_back({window_id, "try{" + text + "}catch(e){}", {}, false, false});
    return was_empty;
}

bool MainThreadQueue::push_reply(std::uint64_t window_id, std::uint64_t call_id, bool ok, std::string json, bool urgent) {
    std::lock_guard lock(mutex_);
    const bool was_empty = queue_.empty() && urgent_.empty();
    (urgent ? urgent_ : queue_).push_back({window_id, std::move(json), {call_id}, true, ok});
    return was_empty;
}

std::vector<MainThreadQueue::Script> MainThreadQueue::take(std::size_t limit, std::size_t byte_budget, bool& more) {
    std::vector<Script> batch;
    std::lock_guard lock(mutex_);
    // Urgent entries count towards neither the number nor the byte limit.
    while (!urgent_.empty()) {
        join_into(batch, std::move(urgent_.front()));
        urgent_.pop_front();
    }
    std::size_t bytes = 0;
    for (std::size_t n = 0; n < limit && !queue_.empty(); ++n) {
        // The test on n lets a first entry above the whole budget through; without it that entry
        // would block the queue for good. With a budget of 100, texts of 60, 30 and 20 bytes give
        // a batch of two, since 90 + 20 exceeds 100.
        if (n > 0 && bytes + queue_.front().text.size() > byte_budget) break;
        bytes += queue_.front().text.size();
        join_into(batch, std::move(queue_.front()));
        queue_.pop_front();
    }
    // The lock is still held, so the urgent deque drained above is still empty and need not be
    // looked at.
    more = !queue_.empty();
    return batch;
}

}  // namespace quorvane::framework
