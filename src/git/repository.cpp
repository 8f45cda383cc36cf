#include "git/repository.hpp"

#include <vector>

#include "git/checks.hpp"
#include "git/runner.hpp"
#include "git/text.hpp"
#include "platform/file_status.hpp"

namespace quorvane::git {

void to_json(Json& j, const RepoState& v) {
    j = Json::object();
    j["merge_in_progress"] = v.merge_in_progress;
    j["rebase_in_progress"] = v.rebase_in_progress;
    j["cherry_pick_in_progress"] = v.cherry_pick_in_progress;
    j["revert_in_progress"] = v.revert_in_progress;
    j["is_detached_head"] = v.is_detached_head;
}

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
    if (!is_git_repository(path)) return fail(std::string(NOT_A_REPOSITORY));
    auto branch = run_git(path, {"branch", "--show-current"});
    if (!branch) return fail(branch.error());
    std::string_view name = trim(branch.value());
    auto status = run_git(path, {"status", "--porcelain"});
    if (!status) return fail(status.error());
    return RepoInfo{path, repository_name(path), name.empty() ? "HEAD (detached)" : std::string(name),
                    !trim(status.value()).empty()};
}

bool git_state_path_exists(const std::string& repo, const std::string& name) {
    auto printed = run_git(repo, {"rev-parse", "--git-path", name});
    std::string state = printed ? std::string(trim(printed.value())) : ".git/" + name;
    if (state.empty() || state.front() != '/') {
        std::string joined = repo;
        if (!joined.empty() && joined.back() != '/') joined += '/';
        state = joined + state;
    }
    return platform::path_exists(state);
}

RepoState repo_state(const std::string& repo) {
    RepoState state;
    state.merge_in_progress = git_state_path_exists(repo, "MERGE_HEAD");
    state.rebase_in_progress = git_state_path_exists(repo, "rebase-merge") || git_state_path_exists(repo, "rebase-apply");
    state.cherry_pick_in_progress = git_state_path_exists(repo, "CHERRY_PICK_HEAD");
    state.revert_in_progress = git_state_path_exists(repo, "REVERT_HEAD");
    state.is_detached_head = !run_git(repo, {"symbolic-ref", "-q", "HEAD"}).ok();
    return state;
}

}  // namespace quorvane::git
