#pragma once
// Commit listings: the plain log (Commit records), the history graph page
// (GraphCommit records) and the labels of branch heads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/core.hpp"
#include "git/field_table.hpp"
#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

struct GraphAuthor {
    std::string name;
    std::string date;  // strict ISO 8601 (%aI)
    std::string email;
};

struct GraphCommitInfo {
    GraphAuthor author;
    std::string message;  // subject line
};

struct GraphCommit {
    std::string sha;
    GraphCommitInfo commit;
    std::vector<ShaRef> parents;  // first parent first
};

// The fields of commit_log and of the commit read back after committing: hash,
// short hash, author, e-mail, date, parents, subject.
extern const FieldTable<Commit> commit_log_table;

// `git log -<limit> <COMMIT_LOG_FORMAT> --all [--skip=<skip>] --`, newest first.
Result<std::vector<Commit>> commit_log(const std::string& repo, std::uint32_t limit, std::uint32_t skip);

// One line of COMMIT_LOG_FORMAT: hash, short hash, author, e-mail, date, parents, subject.
std::optional<Commit> parse_commit_log_line(std::string_view line);

// The fields of the history graph: id, parents, author name, e-mail, date, subject.
extern const FieldTable<GraphCommit> graph_log_table;

// The arguments after `git` of one history page: from HEAD, every branch,
// remote-tracking branch and tag, in topological order, revisions ended by "--".
std::vector<std::string> graph_log_args(std::uint32_t limit, std::uint32_t skip, bool include_head = true);

// Where a history starts: HEAD (unless it has no commit yet), every branch and
// remote-tracking branch, and every tag or, in place of `--tags`, only these
// tag objects (git/unreached_tags.hpp).
struct HistoryTips {
    bool include_head = true;
    std::optional<std::vector<std::string>> tags;
};

// The arguments after `git` of the whole history from those tips in the order
// and format of the pages above.
std::vector<std::string> graph_walk_args(const HistoryTips& tips);

// How the history's git runs: no -c options, messages in the user's language,
// the repository's own programs kept from running.
GitRunOptions graph_log_options();

// HEAD names a branch that has no commit yet.
bool head_is_unborn(const std::string& repo);

// Runs git log for one page (no -c options, messages in the user's language).
// Failures: "Failed to run git log: <system text>", "Git log failed: <stderr>".
// An unborn HEAD (no commit yet on the current branch) is not a failure: the
// page then lists what the other references reach.
Result<std::vector<GraphCommit>> graph_log(const std::string& repo, std::uint32_t limit, std::uint32_t skip);

// One line of GRAPH_LOG_FORMAT; nullopt when it has fewer than six fields.
std::optional<GraphCommit> parse_graph_line(std::string_view line);

// Every graph line of a log output, in order.
std::vector<GraphCommit> parse_graph_log(std::string_view output);

// Commit id -> labels (branch, "remote:<remote>/<branch>", "tag:<name>", "HEAD",
// "stash@{n}"), labels in reference order, then HEAD, then stashes.
// Fails only when `for-each-ref` fails.
Result<Json> branch_heads(const std::string& repo);

}  // namespace quorvane::git
