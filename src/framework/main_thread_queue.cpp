#include "framework/main_thread_queue.hpp"

namespace quorvane::framework {

bool MainThreadQueue::push(std::uint64_t window_id, std::string text) {
    std::lock_guard lock(mutex_);
    // One failing script (a page handler that throws) must not stop the rest of its batch.
    queue_.push_back({window_id, "try{" + text + "}catch(e){}"});
    return queue_.size() == 1;
}

std::vector<MainThreadQueue::Script> MainThreadQueue::take(std::size_t limit, bool& more) {
    std::vector<Script> batch;
    std::lock_guard lock(mutex_);
    for (std::size_t n = 0; n < limit && !queue_.empty(); ++n) {
        Script next = std::move(queue_.front());
        queue_.pop_front();
        Script* same = nullptr;
        for (auto& script : batch)
            if (script.window_id == next.window_id) same = &script;
        if (same) {
            same->text += '\n';
            same->text += next.text;
        } else {
            batch.push_back(std::move(next));
        }
    }
    more = !queue_.empty();
    return batch;
}

}  // namespace quorvane::framework
