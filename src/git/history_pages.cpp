#include "git/history_pages.hpp"

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <utility>

#include "git/history_state.hpp"
#include "git/history_walk.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

// Finished walks kept for repositories other than the last one asked for.
constexpr std::size_t kept_finished_walks = 3;
constexpr std::size_t kept_finished_bytes = 64u << 20;

struct KeptWalk {
    std::string repo;
    std::shared_ptr<HistoryWalk> walk;
    HistoryState state;  // the state the walk was last found to belong to
};

class HistoryWalks {
public:
    // The walk of the repository asked for last, when its state certainly did not
    // change since: the pages of one walk cost the same however many references there are.
    std::shared_ptr<HistoryWalk> unchanged_walk(const std::string& repo) {
        std::lock_guard lock(mutex_);
        if (walks_.empty() || walks_.front().repo != repo) return nullptr;
        if (!history_state_unchanged(repo, walks_.front().state)) return nullptr;
        return walks_.front().walk;
    }

    std::shared_ptr<HistoryWalk> walk_for(const std::string& repo, HistoryState state) {
        std::vector<std::shared_ptr<HistoryWalk>> ended;  // destroyed after the lock: they wait for their threads
        std::shared_ptr<HistoryWalk> chosen;
        {
            std::lock_guard lock(mutex_);
            for (auto it = walks_.begin(); it != walks_.end(); ++it) {
                if (it->repo != repo) continue;
                if (it->walk->stamp() == state.stamp) chosen = it->walk;
                else ended.push_back(std::move(it->walk));
                walks_.erase(it);
                break;
            }
            if (!chosen) chosen = std::make_shared<HistoryWalk>(repo, state.stamp);
            std::size_t count = 0, bytes = 0;
            for (auto it = walks_.begin(); it != walks_.end();) {
                const bool keep = it->walk->complete() && ++count <= kept_finished_walks &&
                                  (bytes += it->walk->memory_bytes()) <= kept_finished_bytes;
                if (keep) {
                    ++it;
                    continue;
                }
                ended.push_back(std::move(it->walk));
                it = walks_.erase(it);
            }
            walks_.push_front(KeptWalk{repo, chosen, std::move(state)});
        }
        for (auto& walk : ended) walk->stop();
        return chosen;
    }

    void clear() {
        std::list<KeptWalk> ended;
        {
            std::lock_guard lock(mutex_);
            ended.swap(walks_);
        }
        for (auto& kept : ended) kept.walk->stop();
    }

    HistoryWalkCount count() {
        std::lock_guard lock(mutex_);
        HistoryWalkCount counted{walks_.size(), 0};
        for (auto& kept : walks_) counted.running += kept.walk->running();
        return counted;
    }

private:
    std::mutex mutex_;
    std::list<KeptWalk> walks_;  // the last asked for first
};

HistoryWalks& walks() {
    static auto* registry = new HistoryWalks();  // never destroyed: walks may still be asked for at exit
    return *registry;
}

}  // namespace

namespace {

// The walk of the repository's current state, or null when its state cannot be read.
std::shared_ptr<HistoryWalk> current_walk(const std::string& repo) {
    if (auto walk = walks().unchanged_walk(repo)) return walk;
    auto state = read_history_state(repo);
    if (!state) return nullptr;
    return walks().walk_for(repo, std::move(*state));
}

Result<std::vector<GraphCommit>> page_of(const std::shared_ptr<HistoryWalk>& walk, const std::string& repo,
                                         std::uint32_t limit, std::uint32_t skip) {
    if (!walk) return graph_log(repo, limit, skip);
    // A page far beyond what the walk has read (a jump, not the next page) is
    // quicker from git's own skip; the walk reads on towards it afterwards, so
    // the two gits do not walk the same commits at once while the user waits.
    if (skip > walk->records_read() + HistoryWalk::read_ahead) {
        auto page = graph_log(repo, limit, skip);
        walk->read_towards(std::uint64_t{skip} + limit);
        return page;
    }
    auto lines = walk->page_lines(skip, limit);
    if (!lines) return graph_log(repo, limit, skip);
    return parse_graph_log(decode_utf8_lossy(*lines));
}

}  // namespace

Result<std::vector<GraphCommit>> history_page(const std::string& repo, std::uint32_t limit, std::uint32_t skip) {
    return page_of(current_walk(repo), repo, limit, skip);
}

Result<std::vector<std::string>> history_page_ids(const std::string& repo, std::uint32_t limit, std::uint32_t skip,
                                                  std::uint32_t block) {
    // A block of commits at a time from one walk: checking every loaded row of a
    // long history holds one block's commits, never the whole range's at once.
    auto walk = current_walk(repo);
    if (!walk) block = limit;  // git's own run gives the range in one
    block = std::max<std::uint32_t>(block, 1);
    std::vector<std::string> ids;
    for (std::uint64_t done = 0; done < limit;) {
        const auto from = std::uint64_t{skip} + done;
        if (from > UINT32_MAX) break;
        const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(block, limit - done));
        auto page = page_of(walk, repo, count, static_cast<std::uint32_t>(from));
        if (!page) return fail(page.error());
        for (auto& commit : page.value()) ids.push_back(std::move(commit.sha));
        if (page.value().size() < count) break;
        done += count;
    }
    return ids;
}

void stop_history_walks() { walks().clear(); }

HistoryWalkCount history_walk_count() { return walks().count(); }

}  // namespace quorvane::git
