#include "commands/git_read/kept_diffs.hpp"

#include <list>
#include <mutex>
#include <utility>

namespace quorvane::commands {
namespace {

// One diff on screen and the one the user moved on from are what is read in parts.
constexpr std::size_t kept_count = 3;

struct KeptDiffs {
    std::mutex mutex;
    std::uint64_t next = 0;
    std::list<std::pair<std::string, std::shared_ptr<const git::FileDiff>>> diffs;  // newest first
};

KeptDiffs& kept() {
    static auto* diffs = new KeptDiffs();  // never destroyed: a command may still run at exit
    return *diffs;
}

}  // namespace

std::string keep_diff(std::shared_ptr<const git::FileDiff> diff) {
    auto& store = kept();
    std::shared_ptr<const git::FileDiff> dropped;  // let go of after the lock
    std::lock_guard lock(store.mutex);
    std::string token = "diff-" + std::to_string(++store.next);
    store.diffs.emplace_front(token, std::move(diff));
    if (store.diffs.size() > kept_count) {
        dropped = std::move(store.diffs.back().second);
        store.diffs.pop_back();
    }
    return token;
}

std::shared_ptr<const git::FileDiff> kept_diff(const std::string& token) {
    auto& store = kept();
    std::lock_guard lock(store.mutex);
    for (const auto& [name, diff] : store.diffs)
        if (name == token) return diff;
    return nullptr;
}

}  // namespace quorvane::commands
