// Submodules: the recursive list with state, init and update.
#include <filesystem>

#include "commands/command_failure.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/git_run.hpp"
#include "commands/git_ops/parsers.hpp"
#include "commands/git_ops/text.hpp"
#include "git/checks.hpp"

namespace quorvane::commands {
namespace {

// Standard output of a run, or empty text when git failed or could not start:
// the listing turns every git failure into missing data.
std::string output_or_empty(const std::string& path, const git::GitArgs& args) {
    try {
        git_ops::GitRun result = git_ops::run(path, args);
        return result.ok() ? result.text() : std::string();
    } catch (const CommandFailure&) {
        return {};
    }
}

bool submodule_is_dirty(const std::string& repo, const Submodule& submodule) {
    if (submodule.status == "uninitialized") return false;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(repo) / submodule.path;
    if (!std::filesystem::exists(folder, ec)) return false;
    return !git_ops::trim(output_or_empty(folder.string(), {"status", "--porcelain"})).empty();
}

void submodule_command(const std::string& repo_path, git::GitArgs args,
                       const std::optional<std::string>& submodule_path) {
    require_repository(repo_path);
    if (submodule_path) {
        require(git::guard_repo_relative_path(*submodule_path));
        args.push_back("--");
        args.push_back(*submodule_path);
    }
    git_ops::run_ok(repo_path, args);
}

}  // namespace

std::vector<Submodule> get_submodules(std::string path) {
    require_repository(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path) / ".gitmodules", ec)) return {};
    std::string status = output_or_empty(path, {"submodule", "status", "--recursive"});
    auto config = git_ops::parse_submodule_config(output_or_empty(path, {"config", "--file", ".gitmodules", "--list"}));
    std::vector<Submodule> submodules;
    for (const auto& line : git_ops::parse_submodule_status(status)) {
        Submodule submodule = git_ops::describe_submodule(line, config);
        submodule.is_dirty = submodule_is_dirty(path, submodule);
        submodules.push_back(std::move(submodule));
    }
    return submodules;
}

void init_submodule(std::string repo_path, std::optional<std::string> submodule_path) {
    submodule_command(repo_path, {"submodule", "init"}, submodule_path);
}

void update_submodule(std::string repo_path, std::optional<std::string> submodule_path, bool init) {
    git::GitArgs args{"submodule", "update"};
    if (init) args.push_back("--init");
    args.push_back("--recursive");
    submodule_command(repo_path, args, submodule_path);
}

}  // namespace quorvane::commands
