#pragma once
// Replies too long for one, kept while the page reads them in parts: a few of
// the latest of each kind, each under a token of its own. A token whose reply
// was let go is simply not found.
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "git/line_diff.hpp"
#include "git/records.hpp"

namespace quorvane::commands {

template <class T>
class KeptParts {
public:
    explicit KeptParts(std::string prefix) : prefix_(std::move(prefix)) {}

    // Keeps `value` (dropping the oldest kept one beyond a few) and returns its token.
    std::string keep(std::shared_ptr<const T> value) {
        std::shared_ptr<const T> dropped;  // let go of after the lock
        std::lock_guard lock(mutex_);
        std::string token = prefix_ + std::to_string(++next_);
        kept_.emplace_front(token, std::move(value));
        if (kept_.size() > kept_count) {
            dropped = std::move(kept_.back().second);
            kept_.pop_back();
        }
        return token;
    }

    // The value kept under `token`, or nullptr when it is not kept (any more).
    std::shared_ptr<const T> find(const std::string& token) {
        std::lock_guard lock(mutex_);
        for (const auto& [name, value] : kept_)
            if (name == token) return value;
        return nullptr;
    }

private:
    // The one on screen and the one the user moved on from are what is read in parts.
    static constexpr std::size_t kept_count = 3;
    std::string prefix_;
    std::mutex mutex_;
    std::uint64_t next_ = 0;
    std::list<std::pair<std::string, std::shared_ptr<const T>>> kept_;  // newest first
};

// Keeps `diff` and returns its token.
std::string keep_diff(std::shared_ptr<const git::FileDiff> diff);

// The diff kept under `token`, or nullptr when it is not kept (any more).
std::shared_ptr<const git::FileDiff> kept_diff(const std::string& token);

// The same for a working-tree file's lines with their changes.
std::string keep_file_lines(std::shared_ptr<const git::FileWithChanges> content);
std::shared_ptr<const git::FileWithChanges> kept_file_lines(const std::string& token);

}  // namespace quorvane::commands
