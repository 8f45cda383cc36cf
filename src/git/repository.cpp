#include "git/repository.hpp"

#include <vector>

#include "git/checks.hpp"
#include "git/runner.hpp"
#include "git/text.hpp"
#include "platform/bounded_file.hpp"
#include "platform/file_status.hpp"

namespace quorvane::git {

std::string repository_name(std::string_view path) {
    std::vector<std::string_view> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view component = path.substr(start, end - start);
        if (!component.empty() && component != ".") components.push_back(component);
        start = end + 1;
    }
    if (components.empty()) return "unknown";
    std::string_view last = components.back();
    // A drive prefix ("C:") is not a name; "C:name" names "name".
    bool rooted_drive = components.size() == 1 && last.size() >= 2 && last[1] == ':' &&
                        ((last[0] >= 'a' && last[0] <= 'z') || (last[0] >= 'A' && last[0] <= 'Z'));
    if (rooted_drive) last.remove_prefix(2);
    if (last.empty() || last == "." || last == "..") return "unknown";
    return std::string(last);
}

Result<RepoInfo> build_repo_info(const std::string& path) {
    if (auto checked = check_repository(path); !checked) return fail(checked.error());
    auto branch = run_git(path, {"branch", "--show-current"});
    if (!branch) return fail(branch.error());
    std::string_view name = trim(branch.value());
    auto status = run_git(path, {"status", "--porcelain"});
    if (!status) return fail(status.error());
    return RepoInfo{path, repository_name(path), name.empty() ? "HEAD (detached)" : std::string(name),
                    !trim(status.value()).empty()};
}

namespace {

std::string git_state_path(const std::string& repo, const std::string& name) {
    auto printed = run_git(repo, {"rev-parse", "--git-path", name});
    std::string state = printed ? std::string(trim(printed.value())) : ".git/" + name;
    if (state.empty() || state.front() != '/') {
        std::string joined = repo;
        if (!joined.empty() && joined.back() != '/') joined += '/';
        state = joined + state;
    }
    return state;
}

// The first command of a multi-commit cherry-pick or revert that git's sequencer
// keeps going (its todo list), as git itself reads it; empty when there is none.
std::string sequencer_next_command(const std::string& repo) {
    if (!git_state_path_exists(repo, "sequencer")) return {};
    auto todo = platform::read_file_up_to(git_state_path(repo, "sequencer/todo"), 4096);
    if (todo.problem != platform::BoundedFile::Problem::none) return {};
    auto words = split_words(todo.bytes);
    return words.empty() ? std::string() : std::string(words.front());
}

// Larger than any message git prepares; a bigger file is not a message to offer.
constexpr std::uint64_t prepared_message_limit = 64 * 1024;

// MERGE_MSG as git would commit it by default: its comment lines (the list of
// conflicts) left out and the blank lines at its end trimmed.
std::string prepared_message(const std::string& repo) {
    auto file = platform::read_file_up_to(git_state_path(repo, "MERGE_MSG"), prepared_message_limit + 1);
    if (file.problem != platform::BoundedFile::Problem::none || file.bytes.size() > prepared_message_limit) return {};
    std::string message;
    std::string_view rest = file.bytes;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.starts_with('#')) continue;
        message.append(line).push_back('\n');
    }
    return std::string(trim(message));
}

}  // namespace

bool git_state_path_exists(const std::string& repo, const std::string& name) {
    return platform::path_exists(git_state_path(repo, name));
}

bool rebase_in_progress(const std::string& repo) {
    return git_state_path_exists(repo, "rebase-merge") || git_state_path_exists(repo, "rebase-apply");
}

namespace {

RepoState operations_in_progress(const std::string& repo) {
    RepoState state;
    state.is_detached_head = !run_git(repo, {"symbolic-ref", "-q", "HEAD"}).ok();
    // A rebase replays its commits with git's own merge, cherry-pick and revert
    // machinery, whose state files it leaves behind when it stops (or is killed):
    // they belong to the rebase, which is the one operation to continue or abort.
    state.am_in_progress = git_state_path_exists(repo, "rebase-apply/applying");
    state.rebase_in_progress = !state.am_in_progress && rebase_in_progress(repo);
    if (state.rebase_in_progress || state.am_in_progress) return state;
    state.merge_in_progress = git_state_path_exists(repo, "MERGE_HEAD");
    std::string next = sequencer_next_command(repo);
    state.cherry_pick_in_progress =
        !state.merge_in_progress && (git_state_path_exists(repo, "CHERRY_PICK_HEAD") || next == "pick" || next == "p");
    state.revert_in_progress = git_state_path_exists(repo, "REVERT_HEAD") || next == "revert";
    if (state.merge_in_progress || state.cherry_pick_in_progress || state.revert_in_progress) {
        state.merge_message = prepared_message(repo);
    }
    return state;
}

}  // namespace

RepoState repo_state(const std::string& repo) {
    RepoState state = operations_in_progress(repo);
    state.left_behind = left_behind(repo, state);
    return state;
}

}  // namespace quorvane::git
