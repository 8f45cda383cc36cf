// Whole files: stage, unstage, discard, delete untracked, ignore.
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "commands/command_failure.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/git_run.hpp"
#include "commands/git_ops/gitignore.hpp"
#include "git/checks.hpp"
#include "git/working_file.hpp"
#include "platform/replace_file.hpp"

namespace quorvane::commands {

using git_ops::run_ok;

namespace {

// A repository-relative path from the page; git receives it after "--" as a literal path.
void run_on_path(const std::string& path, git::GitArgs args, const std::string& file_path) {
    require_repository(path);
    require(git::guard_repo_relative_path(file_path));
    args.push_back("--");
    args.push_back(file_path);
    run_ok(path, args);
}

}  // namespace

void stage_file(std::string path, std::string file_path) { run_on_path(path, {"add"}, file_path); }

void unstage_file(std::string path, std::string file_path) {
    run_on_path(path, {"restore", "--staged"}, file_path);
}

void discard_file_changes(std::string path, std::string file_path) { run_on_path(path, {"restore"}, file_path); }

void stage_all(std::string path) {
    require_repository(path);
    run_ok(path, {"add", "-A"});
}

void unstage_all(std::string path) {
    require_repository(path);
    run_ok(path, {"restore", "--staged", "."});
}

void discard_all_changes(std::string path) {
    require_repository(path);
    run_ok(path, {"restore", "--", "."});
}

void delete_untracked_files(std::string path, std::vector<std::string> file_paths) {
    require_repository(path);
    if (file_paths.empty()) return;
    for (const auto& file : file_paths) require(git::guard_repo_relative_path(file));
    git::GitArgs args{"clean", "-f", "-d", "--"};
    args.insert(args.end(), file_paths.begin(), file_paths.end());
    run_ok(path, args);
}

void add_to_gitignore(std::string path, std::string pattern) {
    require_repository(path);
    if (!git_ops::is_single_line_pattern(pattern))
        throw CommandFailure("A .gitignore pattern must be a single line");
    std::filesystem::path target = std::filesystem::path(path) / ".gitignore";
    std::string old_text;
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) {
        if (std::filesystem::is_directory(target, ec))
            throw CommandFailure(fmt::format("Failed to read .gitignore: {}",
                                             std::make_error_code(std::errc::is_a_directory).message()));
        auto read = git::read_whole_file(target);
        if (!read) throw CommandFailure(fmt::format("Failed to read .gitignore: {}", read.error()));
        old_text = std::move(read.value());
    }
    auto new_text = git_ops::gitignore_with_pattern(old_text, pattern);
    if (!new_text) return;
    platform::ReplaceFileOptions options;
    options.new_file_mode = 0644;
    auto written = platform::replace_file_contents(target, *new_text, options);
    if (!written.ok()) throw CommandFailure(fmt::format("Failed to write .gitignore: {}", written.error.message()));
}

}  // namespace quorvane::commands
