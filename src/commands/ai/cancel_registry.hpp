#pragma once
// Running requests the page may cancel by the id it gave them.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/cancel_signal.hpp"

namespace quorvane::commands {

class CancelRegistry {
public:
    // Registers a signal under the id (none without an id) for the scope of the returned handle.
    // An id cancelled shortly before it registers starts cancelled: the page's cancel
    // may reach the back-end before the request it names has begun.
    class Entry {
    public:
        Entry(CancelRegistry* registry, std::optional<std::string> id)
            : registry_(registry), id_(std::move(id)), signal_(std::make_shared<platform::CancelSignal>()) {
            if (id_) registry_->add(*id_, signal_);
        }
        ~Entry() {
            if (id_) registry_->remove(*id_, signal_);
        }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        const std::shared_ptr<platform::CancelSignal>& signal() const { return signal_; }

    private:
        CancelRegistry* registry_;
        std::optional<std::string> id_;
        std::shared_ptr<platform::CancelSignal> signal_;
    };

    // Raises every running request's signal with that id; an id nobody runs is
    // remembered (the last few only) for a request that registers it later.
    void cancel(const std::string& id) {
        std::lock_guard lock(mutex_);
        auto [first, last] = running_.equal_range(id);
        if (first == last) {
            early_.push_back(id);
            if (early_.size() > remembered_early_cancels) early_.pop_front();
        }
        for (auto it = first; it != last; ++it) it->second->cancel();
    }

private:
    static constexpr std::size_t remembered_early_cancels = 64;

    void add(const std::string& id, const std::shared_ptr<platform::CancelSignal>& signal) {
        std::lock_guard lock(mutex_);
        for (auto it = early_.begin(); it != early_.end(); ++it)
            if (*it == id) {
                early_.erase(it);
                signal->cancel();
                break;
            }
        running_.emplace(id, signal);
    }
    void remove(const std::string& id, const std::shared_ptr<platform::CancelSignal>& signal) {
        std::lock_guard lock(mutex_);
        auto [first, last] = running_.equal_range(id);
        for (auto it = first; it != last; ++it)
            if (it->second == signal) {
                running_.erase(it);
                return;
            }
    }
    std::mutex mutex_;
    std::multimap<std::string, std::shared_ptr<platform::CancelSignal>> running_;
    std::deque<std::string> early_;
};

}  // namespace quorvane::commands
