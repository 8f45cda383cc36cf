/*
 * Keeps the open calls in a map ordered by window id, then call id. Each method takes the one
 * mutex for its whole work, so threads may begin, end and query calls at once.
 */
#include "framework/calls_in_flight.hpp"

namespace quorvane::framework {

void CallsInFlight::begin(std::uint64_t window_id, std::uint64_t call_id, std::string command) {
    std::lock_guard lock(mutex_);
    calls_[{window_id, call_id}] = std::move(command);
}

bool CallsInFlight::end(std::uint64_t window_id, std::uint64_t call_id) {
    std::lock_guard lock(mutex_);
    return calls_.erase({window_id, call_id}) > 0;
}

std::vector<std::uint64_t> CallsInFlight::held(std::uint64_t window_id,
                                               const std::vector<std::uint64_t>& call_ids) const {
    std::vector<std::uint64_t> found;
    // One lock spans the whole list, so the answer shows a single moment.
    std::lock_guard lock(mutex_);
    for (auto id : call_ids)
        if (calls_.contains({window_id, id})) found.push_back(id);
    return found;
}

std::string CallsInFlight::command(std::uint64_t window_id, std::uint64_t call_id) const {
    std::lock_guard lock(mutex_);
    auto found = calls_.find({window_id, call_id});
    return found == calls_.end() ? std::string() : found->second;
}

void CallsInFlight::forget_window(std::uint64_t window_id) {
    std::lock_guard lock(mutex_);
    // Pairs sort by window first, so {2, 0} leads to window 2's first call and the loop stops at
    // window 3's.
    for (auto it = calls_.lower_bound({window_id, 0}); it != calls_.end() && it->first.first == window_id;)
        it = calls_.erase(it);
}

std::size_t CallsInFlight::size() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

}  // namespace quorvane::framework
