#include "git/left_behind.hpp"

#include <algorithm>
#include <filesystem>

#include "git/repository.hpp"
#include "git/runner.hpp"
#include "git/text.hpp"
#include "platform/bounded_file.hpp"
#include "platform/running_processes.hpp"

namespace quorvane::git {
namespace {

namespace fs = std::filesystem;

// Where git's subcommand stands: after the options before it (-C <folder>, -c <setting>).
std::size_t subcommand_at(const std::vector<std::string>& argv) {
    std::size_t i = 1;
    while (i < argv.size() && argv[i].starts_with("-")) i += (argv[i] == "-C" || argv[i] == "-c") ? 2 : 1;
    return i;
}

// git's command line as the user would type it.
std::string typed_command(const std::vector<std::string>& argv) {
    std::string line = "git";
    for (std::size_t i = subcommand_at(argv); i < argv.size(); ++i) line += " " + argv[i];
    return line;
}

// A git from outside that changes the repository and has gone on for a while:
// the short looks an editor or a shell prompt takes (git status every few
// seconds) and readers (a log in a pager) are no work that a step here could cut into.
bool works_on_the_repository(const platform::RunningProcess& git) {
    static const std::vector<std::string> changing = {
        "am", "apply", "checkout", "cherry-pick", "clean", "clone", "commit", "fetch", "gc", "merge", "mv", "pull",
        "push", "rebase", "repack", "reset", "restore", "revert", "rm", "stash", "switch", "lfs", "submodule", "worktree"};
    const std::size_t at = subcommand_at(git.argv);
    return at < git.argv.size() && std::find(changing.begin(), changing.end(), git.argv[at]) != changing.end() &&
           git.age >= std::chrono::seconds(1);
}

std::vector<std::string> nul_list(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\0', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::string last_line(const std::string& text) {
    auto trimmed = std::string(trim(text));
    auto at = trimmed.rfind('\n');
    return at == std::string::npos ? trimmed : trimmed.substr(at + 1);
}

// Changed files holding a line that opens a conflict, while the index records
// no conflict and no merge is under way: what a merge or stash apply wrote
// before it was cut off.
std::vector<std::string> markers_without_conflicts(const std::string& repo) {
    auto unmerged = run_git_bytes(repo, {"ls-files", "-z", "--unmerged"});
    if (!unmerged || !unmerged.value().empty()) return {};
    auto marked = run_git_bytes(repo, {"diff", "-z", "--name-only", "--no-ext-diff", "--no-textconv", "-G", "^<<<<<<< ", "HEAD", "--"});
    if (!marked) return {};
    auto files = nul_list(marked.value());
    if (files.size() > left_behind_path_limit) files.resize(left_behind_path_limit);
    return files;
}

// The step a rebase recorded as begun without stopping on it: git writes
// stopped-sha (and REBASE_HEAD) whenever it stops inside a picking step.
std::string cut_off_rebase_step(const std::string& repo) {
    auto done_path = run_git(repo, {"rev-parse", "--path-format=absolute", "--git-path", "rebase-merge/done"});
    if (!done_path) return {};
    const std::string done_file(trim(done_path.value()));
    auto done = platform::read_file_up_to(done_file, 1 << 20);
    if (!done.ok()) return {};
    const std::string step = last_line(done.bytes);
    const auto space = step.find(' ');
    const std::string command = step.substr(0, space);
    static const std::vector<std::string> picking = {"pick", "p", "reword", "r", "edit", "e", "squash", "s", "fixup", "f"};
    if (space == std::string::npos || std::find(picking.begin(), picking.end(), command) == picking.end()) return {};
    const std::string commit = step.substr(space + 1, step.find(' ', space + 1) - space - 1);
    const std::string folder = fs::path(done_file).parent_path().string();
    auto stopped = platform::read_file_up_to(folder + "/stopped-sha", 4096);
    const std::string stopped_at = stopped.ok() ? std::string(trim(stopped.bytes)) : std::string();
    if (!stopped_at.empty() && (commit.starts_with(stopped_at) || stopped_at.starts_with(commit))) return {};
    return step;
}

// Locks in git's folders that no process holds open: git holds a lock's file
// open from taking it until it gives it up, so one that nobody holds was left
// by a git that died. Object and LFS storage and submodules' own folders are not
// looked into.
std::vector<std::string> stale_locks(const std::string& repo) {
    auto dirs = run_git(repo, {"rev-parse", "--path-format=absolute", "--git-dir", "--git-common-dir"});
    if (!dirs) return {};
    std::vector<std::string> roots;
    for (auto& line : split_lines(dirs.value()))
        if (auto t = std::string(trim(line)); !t.empty() && std::find(roots.begin(), roots.end(), t) == roots.end())
            roots.push_back(t);
    std::vector<std::string> locks;
    std::error_code ec;
    const fs::path work(repo);
    for (const auto& root : roots) {
        for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const auto name = it->path().filename().string();
            if (it.depth() == 0 && (name == "objects" || name == "lfs" || name == "modules" || name == "worktrees")) {
                it.disable_recursion_pending();
                continue;
            }
            std::error_code entry;
            if (!name.ends_with(".lock") || !it->is_regular_file(entry)) continue;
            if (platform::held_open(it->path().string())) continue;
            const auto named = fs::proximate(it->path(), work, entry);
            locks.push_back((entry || named.empty() ? it->path() : named).generic_string());
            if (locks.size() >= left_behind_path_limit) return locks;
        }
    }
    return locks;
}

}  // namespace

std::vector<LeftBehind> left_behind(const std::string& repo, const RepoState& state) {
    for (const auto& git : platform::outside_processes_working_in(repo, "git"))
        if (works_on_the_repository(git)) return {LeftBehind{"git_at_work", {}, typed_command(git.argv)}};
    std::vector<LeftBehind> found;
    if (state.rebase_in_progress) {
        if (auto step = cut_off_rebase_step(repo); !step.empty()) found.push_back({"cut_off_rebase_step", {}, step});
    } else if (!state.merge_in_progress && !state.cherry_pick_in_progress && !state.revert_in_progress &&
               git_state_path_exists(repo, "AUTO_MERGE")) {
        if (auto files = markers_without_conflicts(repo); !files.empty()) found.push_back({"cut_off_merge", files, ""});
    }
    if (auto locks = stale_locks(repo); !locks.empty()) found.push_back({"stale_lock", locks, ""});
    return found;
}

}  // namespace quorvane::git
