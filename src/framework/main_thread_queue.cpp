#include "framework/main_thread_queue.hpp"

namespace quorvane::framework {

namespace {

void join_into(std::vector<MainThreadQueue::Script>& batch, MainThreadQueue::Script next) {
    for (auto& script : batch) {
        if (script.window_id == next.window_id) {
            script.text += '\n';
            script.text += next.text;
            script.call_ids.insert(script.call_ids.end(), next.call_ids.begin(), next.call_ids.end());
            return;
        }
    }
    batch.push_back(std::move(next));
}

}  // namespace

bool MainThreadQueue::push(std::uint64_t window_id, std::string text, bool urgent, std::uint64_t call_id) {
    std::lock_guard lock(mutex_);
    const bool was_empty = queue_.empty() && urgent_.empty();
    // One failing script (a page handler that throws) must not stop the rest of its batch.
    Script script{window_id, "try{" + text + "}catch(e){}", {}};
    if (call_id != 0) script.call_ids.push_back(call_id);
    (urgent ? urgent_ : queue_).push_back(std::move(script));
    return was_empty;
}

std::vector<MainThreadQueue::Script> MainThreadQueue::take(std::size_t limit, std::size_t byte_budget, bool& more) {
    std::vector<Script> batch;
    std::lock_guard lock(mutex_);
    while (!urgent_.empty()) {
        join_into(batch, std::move(urgent_.front()));
        urgent_.pop_front();
    }
    std::size_t bytes = 0;
    for (std::size_t n = 0; n < limit && !queue_.empty(); ++n) {
        if (n > 0 && bytes + queue_.front().text.size() > byte_budget) break;
        bytes += queue_.front().text.size();
        join_into(batch, std::move(queue_.front()));
        queue_.pop_front();
    }
    more = !queue_.empty();
    return batch;
}

}  // namespace quorvane::framework
