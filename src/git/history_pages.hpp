#pragma once
// The pages of the history graph. Each repository has one walk of its whole
// history (git/history_walk.hpp) for as long as its references, HEAD and
// configuration stay as they were; a page is a slice of it, with exactly the
// records a `git log -n <limit> --skip <skip>` of its own would give. A walk
// whose repository changed is ended and a new one starts. Only the walk of the
// repository asked for last keeps git running; walks that read their whole
// history stay for a few repositories more, within a memory budget.
#include <cstdint>
#include <string>
#include <vector>

#include "git/log.hpp"
#include "git/result.hpp"

namespace quorvane::git {

// Failures as graph_log's: "Failed to run git log: ...", "Git log failed: ...".
Result<std::vector<GraphCommit>> history_page(const std::string& repo, std::uint32_t limit, std::uint32_t skip);

// The commit ids of the same page, in order: what a list already loaded is checked
// against to learn which of its rows are still the commits the history holds there.
// Read `block` commits at a time, so the memory it takes does not grow with `limit`.
inline constexpr std::uint32_t history_ids_block = 10000;
Result<std::vector<std::string>> history_page_ids(const std::string& repo, std::uint32_t limit, std::uint32_t skip,
                                                  std::uint32_t block = history_ids_block);

// Ends every walk and forgets it.
void stop_history_walks();

// How many walks are kept and how many of them still run git (for tests).
struct HistoryWalkCount {
    std::size_t kept = 0;
    std::size_t running = 0;
};
HistoryWalkCount history_walk_count();

}  // namespace quorvane::git
