/*
 * Keeps a process-wide list of watches, guarded by one mutex. Constructing a watch only gives it
 * an id; silent() puts it on the list and the destructor takes it off. Readers get copies of the
 * entries, so they hold no lock while using them.
 */
#include "git/silent_writing_gits.hpp"

#include <atomic>
#include <map>
#include <mutex>

namespace quorvane::git {
namespace {

struct Listed {
    SilentWritingGitEntry entry;
    std::shared_ptr<platform::CancelSignal> cancel;
};

struct Registry {
    std::mutex mutex;
    std::map<std::uint64_t, Listed> listed;
};

Registry& registry() {
    static auto* kept = new Registry();  // never destroyed: detached tasks may run at exit
    return *kept;
}

// Atomic because constructors take an id without the registry's lock. Counting starts at 1,
// leaving 0 to an entry that was never filled in.
std::atomic<std::uint64_t> next_id{1};

}  // namespace

SilentWritingGit::SilentWritingGit(std::string repository, std::string command, std::shared_ptr<platform::CancelSignal> cancel)
    : id_(next_id++), repository_(std::move(repository)), command_(std::move(command)), cancel_(std::move(cancel)) {}

SilentWritingGit::~SilentWritingGit() {
    std::lock_guard lock(registry().mutex);
    // Erasing an id that was never listed does nothing, so a git that was never silent needs no
    // special case.
    registry().listed.erase(id_);
}

void SilentWritingGit::silent() {
    std::lock_guard lock(registry().mutex);
    // A repeated call leaves the existing entry alone.
    registry().listed.try_emplace(id_, Listed{{id_, repository_, command_}, cancel_});
}

bool SilentWritingGit::stopped() const { return cancel_ && cancel_->cancelled(); }

std::vector<SilentWritingGitEntry> silent_writing_gits(const std::string& repository) {
    std::lock_guard lock(registry().mutex);
    std::vector<SilentWritingGitEntry> out;
    for (const auto& [id, listed] : registry().listed)
        if (repository.empty() || listed.entry.repository == repository) out.push_back(listed.entry);
    return out;
}

bool stop_writing_git(std::uint64_t id) {
    std::shared_ptr<platform::CancelSignal> cancel;
    {
        std::lock_guard lock(registry().mutex);
        auto found = registry().listed.find(id);
        if (found == registry().listed.end()) return false;
        cancel = found->second.cancel;
    }
    // Cancelled after the lock is released, so whatever the signal sets off can use the registry
    // without a deadlock. The copied pointer keeps the signal alive even if the watch is destroyed
    // meanwhile.
    cancel->cancel();
    return true;
}

}  // namespace quorvane::git
