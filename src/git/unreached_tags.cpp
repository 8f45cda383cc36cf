#include "git/unreached_tags.hpp"

#include "git/core.hpp"
#include "git/history_state.hpp"
#include "git/text.hpp"
#include "platform/file_status.hpp"

namespace quorvane::git {
namespace {

// Beyond these the command lines grow long and the saving small.
constexpr std::size_t max_tips = 4000;
constexpr std::size_t max_named_tags = 1000;

bool history_is_plain(const GitFolders& folders) {
    const std::string& common = folders.common_dir;
    const bool has_graph = platform::path_exists(common + "/objects/info/commit-graph") ||
                           platform::path_exists(common + "/objects/info/commit-graphs/commit-graph-chain");
    return has_graph && !platform::path_exists(common + "/shallow") &&
           !platform::path_exists(common + "/info/grafts") && !platform::path_exists(common + "/refs/replace");
}

// git's output when it succeeded and said nothing on its error stream.
std::optional<std::string> quiet_output(const std::string& repo, const GitArgs& args) {
    auto child = run_git_child(repo, args);
    if (!child || !child->accepted || !child->err.empty()) return std::nullopt;
    return std::move(child->out);
}

}  // namespace

std::optional<std::vector<std::string>> tags_no_tip_reaches(const std::string& repo) {
    auto folders = git_folders(repo);
    if (!folders || !history_is_plain(*folders)) return std::nullopt;
    // Every reference with the type of what it names and, for a tag object, of what
    // that names: git fails here on a reference to a missing object, which would
    // fail the full form's log but be left out of the short form.
    auto refs = quiet_output(repo, {"for-each-ref", "--format=%(objectname) %(objecttype) %(*objecttype) %(refname)",
                                    "refs/heads", "refs/remotes", "refs/replace", "refs/tags"});
    if (!refs) return std::nullopt;
    GitArgs filter = {"for-each-ref", "--format=%(objectname)", "--no-merged=HEAD"};
    for (auto line : split_lines(*refs)) {
        auto fields = split_at_most(line, ' ', 4);
        if (fields.size() != 4) return std::nullopt;
        const std::string_view name = fields[3];
        if (name.starts_with("refs/replace/")) return std::nullopt;
        if (name.starts_with("refs/tags/")) continue;
        filter.push_back("--no-merged=" + std::string(fields[0]));
        if (filter.size() > max_tips) return std::nullopt;
    }
    filter.emplace_back("refs/tags");
    auto tags = quiet_output(repo, filter);
    if (!tags) return std::nullopt;
    std::vector<std::string> named;
    for (auto line : split_lines(*tags)) {
        if (line.empty()) return std::nullopt;
        named.emplace_back(line);
    }
    if (named.size() > max_named_tags) return std::nullopt;
    return named;
}

}  // namespace quorvane::git
