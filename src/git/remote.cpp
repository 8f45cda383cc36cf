#include "git/remote.hpp"

#include <algorithm>

#include "git/branch.hpp"
#include "git/checked_run.hpp"
#include "git/checks.hpp"
#include "git/failure.hpp"
#include "git/untracked_in_the_way.hpp"

namespace quorvane::git {
namespace {

std::string checked_remote(const std::optional<std::string>& remote) {
    std::string name = remote.value_or("origin");
    check(validate_revision(name));
    return name;
}

// The commit a pull would join into HEAD, once its fetch is done: the fetched
// branch when one is named, otherwise the branch's upstream (git refuses a pull
// from another remote without a branch itself). nullopt when there is none.
std::optional<std::string> pulled_commit(const std::string& repo, const std::optional<std::string>& remote,
                                         const std::optional<std::string>& branch) {
    auto commit_of = [&](const std::string& revision) -> std::optional<std::string> {
        GitChild found = run_checked(repo, {"rev-parse", "--verify", "-q", revision + "^{commit}"});
        if (!found.accepted) return std::nullopt;
        return std::string(trim(found.text()));
    };
    if (remote && branch) return commit_of("FETCH_HEAD");
    std::string current(trim(run_ok(repo, {"branch", "--show-current"})));
    if (current.empty()) return std::nullopt;
    if (remote) {
        GitChild upstream_remote = run_checked(repo, {"config", "--get", "branch." + current + ".remote"});
        if (!upstream_remote.accepted || trim(upstream_remote.text()) != *remote) return std::nullopt;
    }
    return commit_of("@{u}");
}

// git merges, fast-forwards and rebases over an ignored file (and over a folder
// of them) at a path the incoming commits track: the pull fetches first and is
// refused, naming them, before anything is written.
void refuse_pull_over_in_the_way(const std::string& repo, const GitArgs& pull_args,
                                 const std::optional<std::string>& remote, const std::optional<std::string>& branch,
                                 const NetworkControl& control) {
    GitArgs fetch_args{"fetch", "--progress"};
    fetch_args.insert(fetch_args.end(), pull_args.end() - (remote ? (branch ? 2 : 1) : 0), pull_args.end());
    GitChild fetched = run_network(repo, fetch_args, {}, control);
    if (!fetched.accepted) throw GitError(failure_message(fetched, fetch_args));
    if (auto incoming = pulled_commit(repo, remote, branch)) refuse_merging_over_in_the_way(repo, *incoming, RepositoryRefusal::pull_writes_over_kept);
}

}  // namespace

AheadBehind parse_left_right_count(std::string_view output) {
    std::string_view text = trim(output);
    std::size_t tab = text.find('\t');
    if (tab == text.npos || text.find('\t', tab + 1) != text.npos) return {};
    return {parse_u32(text.substr(0, tab)).value_or(0), parse_u32(text.substr(tab + 1)).value_or(0)};
}

Status fetch(const std::string& repo, const std::optional<std::string>& remote, const NetworkControl& control) {
    return checked([&] {
        GitArgs args{"fetch", "--progress", checked_remote(remote)};
        GitChild fetched = run_network(repo, args, {}, control);
        if (!fetched.accepted) throw GitError(failure_message(fetched, args));
    });
}

Status pull(const std::string& repo, const std::optional<std::string>& remote, const std::optional<std::string>& branch,
            const NetworkControl& control, PullMode mode) {
    return checked([&] {
        GitArgs args{"pull", "--progress"};
        if (mode == PullMode::merge) args.push_back("--no-rebase");
        if (mode == PullMode::rebase) args.push_back("--rebase");
        if (remote) {
            args.push_back(checked_remote(remote));
            if (branch) {
                check(check_plain_ref(*branch));
                args.push_back(*branch);
            }
        }
        refuse_pull_over_in_the_way(repo, args, remote, branch, control);
        GitRunOptions options;
        options.no_editor = true;  // a merging pull takes git's prepared message
        GitChild pulled = run_network(repo, args, options, control);
        if (pulled.accepted) return;
        std::string failure = failure_message(pulled, args);
        // The dialog offers the choice itself: of git's text (the fetch's progress, the
        // advice) only the line that says why the pull stopped goes with it.
        if (classify_failure(pulled) == FailureKind::diverged)
            throw GitError(std::string(DIVERGED_PREFIX) + last_meaningful_line(failure));
        throw GitError(conflict_reply(std::move(failure), pulled.other_stream()));
    });
}

Status push(const std::string& repo, const std::optional<std::string>& remote, const std::optional<std::string>& branch,
            const NetworkControl& control) {
    return checked([&] {
        GitArgs args{"push", "--progress"};
        if (remote) {
            std::string name = checked_remote(remote);
            if (branch) {
                check(check_plain_ref(*branch));
                args = {"push", "--progress", "-u", name, *branch};
            } else {
                args.push_back(name);
            }
        }
        GitChild pushed = run_network(repo, args, {}, control);
        if (pushed.accepted) return;
        std::string failure = failure_message(pushed, args);
        if (classify_failure(failure) != FailureKind::no_upstream) throw GitError(failure);
        std::string branch_now(trim(run_ok(repo, {"branch", "--show-current"})));
        if (branch_now.empty()) throw GitError(failure);
        // The full ref name: a branch name is pushed as itself, never read as a refspec.
        GitArgs retry{"push", "--progress", "--set-upstream", remote.value_or("origin"), "refs/heads/" + branch_now};
        GitChild retried = run_network(repo, retry, {}, control);
        if (!retried.accepted) throw GitError(failure_message(retried, retry));
    });
}

Result<std::string> remote_url(const std::string& repo, const std::optional<std::string>& remote) {
    return checked([&] { return std::string(trim(run_ok(repo, {"remote", "get-url", checked_remote(remote)}))); });
}

Result<Remotes> remotes(const std::string& repo) {
    return checked([&] {
        Remotes found;
        std::string listed = run_ok(repo, {"remote"});
        for (auto line : split_lines(listed))
            if (!line.empty()) found.names.emplace_back(line);
        // %(HEAD) marks the checked-out branch with "*"; its upstream's remote follows.
        std::string heads = run_ok(repo, {"for-each-ref", "--format=%(HEAD)%00%(upstream:remotename)", "refs/heads"});
        for (auto line : split_lines(heads)) {
            if (line.size() < 3 || line[0] != '*' || line[1] != '\0') continue;
            std::string name(line.substr(2));
            // A branch can track a branch of its own repository ("."); that is no remote.
            if (std::find(found.names.begin(), found.names.end(), name) != found.names.end()) found.tracked = name;
        }
        return found;
    });
}

Result<std::optional<std::string>> default_branch(const std::string& repo, const std::optional<std::string>& remote) {
    return checked([&]() -> std::optional<std::string> {
        std::string name = checked_remote(remote);
        GitChild head = run_checked(repo, {"rev-parse", "--abbrev-ref", name + "/HEAD"});
        if (!head.accepted) return std::nullopt;
        std::string text = head.text();
        std::string_view value = trim(text);
        std::string prefix = name + "/";
        if (!value.starts_with(prefix)) return std::nullopt;
        return std::string(value.substr(prefix.size()));
    });
}

Result<AheadBehind> ahead_behind(const std::string& repo) {
    return checked([&]() -> AheadBehind {
        if (!run_checked(repo, {"rev-parse", "--abbrev-ref", "@{u}"}).accepted) return {};
        return parse_left_right_count(run_ok(repo, {"rev-list", "--left-right", "--count", "HEAD...@{u}", "--"}));
    });
}

}  // namespace quorvane::git
