#include "git/history_pages.hpp"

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

class HistoryWalks {
public:
    std::shared_ptr<HistoryWalk> walk_for(const std::string& repo, const std::string& stamp) {
        std::vector<std::shared_ptr<HistoryWalk>> ended;  // destroyed after the lock: they wait for their threads
        std::shared_ptr<HistoryWalk> chosen;
        {
            std::lock_guard lock(mutex_);
            for (auto it = walks_.begin(); it != walks_.end(); ++it) {
                if (it->first != repo) continue;
                if (it->second->stamp() == stamp) chosen = it->second;
                else ended.push_back(std::move(it->second));
                walks_.erase(it);
                break;
            }
            if (!chosen) chosen = std::make_shared<HistoryWalk>(repo, stamp);
            std::size_t count = 0, bytes = 0;
            for (auto it = walks_.begin(); it != walks_.end();) {
                const bool keep = it->second->complete() && ++count <= kept_finished_walks &&
                                  (bytes += it->second->memory_bytes()) <= kept_finished_bytes;
                if (keep) {
                    ++it;
                    continue;
                }
                ended.push_back(std::move(it->second));
                it = walks_.erase(it);
            }
            walks_.emplace_front(repo, chosen);
        }
        for (auto& walk : ended) walk->stop();
        return chosen;
    }

    void clear() {
        std::list<std::pair<std::string, std::shared_ptr<HistoryWalk>>> ended;
        {
            std::lock_guard lock(mutex_);
            ended.swap(walks_);
        }
        for (auto& [repo, walk] : ended) walk->stop();
    }

    HistoryWalkCount count() {
        std::lock_guard lock(mutex_);
        HistoryWalkCount counted{walks_.size(), 0};
        for (auto& [repo, walk] : walks_) counted.running += walk->running();
        return counted;
    }

private:
    std::mutex mutex_;
    std::list<std::pair<std::string, std::shared_ptr<HistoryWalk>>> walks_;  // the last asked for first
};

HistoryWalks& walks() {
    static auto* registry = new HistoryWalks();  // never destroyed: walks may still be asked for at exit
    return *registry;
}

}  // namespace

Result<std::vector<GraphCommit>> history_page(const std::string& repo, std::uint32_t limit, std::uint32_t skip) {
    auto stamp = history_state_stamp(repo);
    if (!stamp) return graph_log(repo, limit, skip);
    auto walk = walks().walk_for(repo, *stamp);
    // A page far beyond what the walk has read (a jump, not the next page) is
    // quicker from git's own skip; the walk reads on towards it meanwhile.
    if (skip > walk->records_read() + HistoryWalk::read_ahead) {
        walk->read_towards(std::uint64_t{skip} + limit);
        return graph_log(repo, limit, skip);
    }
    auto lines = walk->page_lines(skip, limit);
    if (!lines) return graph_log(repo, limit, skip);
    return parse_graph_log(decode_utf8_lossy(*lines));
}

void stop_history_walks() { walks().clear(); }

HistoryWalkCount history_walk_count() { return walks().count(); }

}  // namespace quorvane::git
