#include "git/working_tree.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <set>
#include <system_error>

#include "git/checked_run.hpp"
#include "git/checks.hpp"
#include "git/failure.hpp"
#include "git/gitignore.hpp"
#include "git/repository_refusal.hpp"
#include "git/staged_lines.hpp"
#include "git/staged_versions.hpp"
#include "git/text.hpp"
#include "git/submodule_changes.hpp"
#include "git/untracked_in_the_way.hpp"
#include "git/working_file.hpp"
#include "platform/bounded_file.hpp"
#include "platform/replace_file.hpp"

namespace quorvane::git {
namespace {

// Far beyond any hand-written ignore file, and any path a pattern names.
constexpr std::uint64_t longest_gitignore = 4 * 1024 * 1024;
constexpr std::size_t longest_ignore_pattern = 4096;

Status run_whole(const std::string& repo, const GitArgs& args) {
    return checked([&] { run_ok(repo, args); });
}

// Before the first commit there is no HEAD to restore the index from: taking the
// entries out of the index (the files stay on disk) is what unstaging means there.
bool has_no_commit(const std::string& repo) {
    return !run_checked(repo, {"rev-parse", "--verify", "-q", "HEAD"}).accepted;
}

bool still_there(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

bool is_nested_repository(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::symlink_status(path, ec)) && still_there(path / ".git");
}

// Why each path git was asked to delete is still on disk, one line each; empty when all are gone.
std::string paths_left(const std::string& repo, const std::vector<std::string>& file_paths, std::string_view git_text) {
    std::string report;
    for (const auto& file : file_paths) {
        std::filesystem::path on_disk = std::filesystem::path(repo) / file;
        if (!still_there(on_disk)) continue;
        if (!report.empty()) report += '\n';
        std::string name = decode_utf8_lossy(file);
        if (is_nested_repository(on_disk))
            report += fmt::format("{} was not deleted: it is a repository of its own, and git leaves a nested "
                                  "repository in place (deleting it would delete its history too).",
                                  name);
        else if (!git_text.empty())
            report += fmt::format("{} was not deleted: {}", name, git_text);
        else
            report += fmt::format("{} was not deleted: git left it in place.", name);
    }
    return report;
}

// git restore removes a Git LFS file before its filter writes the content back, so
// one whose object is not here and cannot be fetched would be deleted: nothing is
// discarded then, and the files are named.
void refuse_lfs_not_downloaded(const std::string& repo, const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    std::string names;
    for (const auto& path : paths) names.append(path).push_back('\0');
    GitRunOptions listed;
    listed.stdin_data = std::move(names);
    const std::string attrs = run_ok(repo, {"check-attr", "-z", "--stdin", "filter"}, listed);
    std::vector<std::string_view> fields = split_nul_fields(attrs);
    std::string missing;
    for (std::size_t i = 0; i + 2 < fields.size(); i += 3) {
        if (fields[i + 2] != "lfs") continue;
        const std::string path(fields[i]);
        GitChild content = run_checked(repo, {"cat-file", "--filters", ":" + path});
        if (content.accepted || classify_read_failure(content.err) != FailureKind::filter_failed) continue;
        missing += (missing.empty() ? "" : ", ") + decode_utf8_lossy(path);
    }
    if (!missing.empty())
        throw GitError(repository_refusal(RepositoryRefusal::lfs_content_not_downloaded, missing));
}

std::vector<std::string> unstaged_changed_paths(const std::string& repo) {
    std::vector<std::string> paths;
    const std::string listed = run_ok(repo, {"diff-files", "-z", "--name-only"});
    for (auto changed : split_nul_fields(listed)) paths.emplace_back(changed);
    return paths;
}

// Every change git restore reaches; the paths whose place untracked files
// took stay as they are, and so do those files.
void discard_all_but_submodules(const std::string& repo) {
    auto in_the_way = untracked_in_the_way(repo, std::nullopt).value();
    if (in_the_way.empty()) return void(run_ok(repo, {"restore", "--", "."}));
    std::set<std::string> kept;
    for (const auto& entry : in_the_way) kept.insert(entry.tracked);
    std::string pathspecs;
    const std::string listed = run_ok(repo, {"diff-files", "-z", "--name-only"});
    for (auto changed : split_nul_fields(listed)) {
        if (kept.count(std::string(changed))) continue;
        pathspecs.append(changed);
        pathspecs.push_back('\0');
    }
    if (pathspecs.empty()) return;
    GitRunOptions options;
    options.stdin_data = std::move(pathspecs);
    run_ok(repo, {"restore", "--pathspec-from-file=-", "--pathspec-file-nul"}, options);
}

}  // namespace

Status unstage_path(const std::string& repo, const std::string& file_path, const std::optional<std::vector<std::string>>& dropping) {
    return checked([&] {
        check(guard_repo_relative_path(file_path));
        refuse_dropping_staged_versions(repo, "HEAD", file_path, dropping, RepositoryRefusal::unstage_drops_staged_versions);
        // git rm refuses a staged version unlike the file on its own; the user agreed to drop those.
        if (has_no_commit(repo)) run_ok(repo, {"rm", "--cached", "-r", "-q", "-f", "--", file_path});
        else run_ok(repo, {"restore", "--staged", "--", file_path});
    });
}

Status unstage_everything(const std::string& repo, const std::optional<std::vector<std::string>>& dropping) {
    return checked([&] {
        refuse_dropping_staged_versions(repo, "HEAD", std::nullopt, dropping, RepositoryRefusal::unstage_drops_staged_versions);
        if (!has_no_commit(repo)) return void(run_ok(repo, {"restore", "--staged", "."}));
        // --ignore-unmatch: an empty index is already unstaged.
        run_ok(repo, {"rm", "--cached", "-r", "-q", "-f", "--ignore-unmatch", "--", "."});
    });
}

Status stage_path(const std::string& repo, const std::string& file_path, const std::optional<std::vector<std::string>>& dropping) {
    return checked([&] {
        check(guard_repo_relative_path(file_path));
        refuse_unconsented_drops(staging_would_drop(repo, file_path).value(), dropping, RepositoryRefusal::stage_drops_staged_lines);
        auto change = submodule_change(repo, file_path).value();
        if (change.is_submodule && change.inside_changed && !change.commit_changed)
            throw GitError(changes_inside_submodule_message(file_path));
        run_ok(repo, {"add", "--", file_path});
    });
}

Status discard_path(const std::string& repo, const std::string& file_path) {
    return checked([&] {
        check(guard_repo_relative_path(file_path));
        // git restore leaves a submodule's own working tree and checked-out commit alone.
        if (submodule_change(repo, file_path).value().is_submodule)
            throw GitError(changes_inside_submodule_message(file_path));
        refuse_lfs_not_downloaded(repo, {file_path});
        auto in_the_way = untracked_in_the_way(repo, std::nullopt, file_path).value();
        if (!in_the_way.empty())
            throw GitError(repository_refusal(RepositoryRefusal::restore_deletes_kept, in_the_way_place(in_the_way),
                                              decode_utf8_lossy(file_path)));
        run_ok(repo, {"restore", "--", file_path});
    });
}

// git add -A stages a submodule's new commit and exits 0 leaving its own changes
// where they are: the window says which submodules still hold changes.
Status stage_everything(const std::string& repo, const std::optional<std::vector<std::string>>& dropping) {
    return checked([&] {
        refuse_unconsented_drops(staging_would_drop(repo, std::nullopt).value(), dropping, RepositoryRefusal::stage_drops_staged_lines);
        check(run_whole(repo, {"add", "-A"}));
        std::string left = submodules_left_changed(repo, SubmodulesLeftBy::stage_all).value();
        if (!left.empty()) throw GitError(left);
    });
}

Status discard_everything(const std::string& repo) {
    return checked([&] {
        refuse_lfs_not_downloaded(repo, unstaged_changed_paths(repo));
        discard_all_but_submodules(repo);
        // git restore leaves a submodule's own working tree and checked-out commit alone.
        std::string left = submodules_left_changed(repo, SubmodulesLeftBy::discard_all).value();
        if (!left.empty()) throw GitError(left);
    });
}

Result<std::vector<InTheWay>> discard_would_delete(const std::string& repo, const std::optional<std::string>& file_path) {
    if (file_path) {
        auto guarded = guard_repo_relative_path(*file_path);
        if (!guarded) return fail(guarded.error());
    }
    return untracked_in_the_way(repo, std::nullopt, file_path);
}

Status delete_untracked(const std::string& repo, const std::vector<std::string>& file_paths) {
    return checked([&] {
        if (file_paths.empty()) return;
        for (const auto& file : file_paths) check(guard_repo_relative_path(file));
        GitArgs args{"clean", "-f", "-d", "--"};
        args.insert(args.end(), file_paths.begin(), file_paths.end());
        GitChild cleaned = run_checked(repo, args);
        if (!cleaned.accepted) throw GitError(failure_message(cleaned, args));
        // git skips some paths and still exits 0; its error stream says why when it says anything.
        std::string git_text = decode_utf8_lossy(cleaned.err);
        std::string left = paths_left(repo, file_paths, trim(git_text));
        if (!left.empty()) throw GitError(left);
    });
}

Status add_ignore_pattern(const std::string& repo, const std::string& pattern) {
    if (!is_single_line_pattern(pattern)) return fail(repository_refusal(RepositoryRefusal::ignore_pattern_not_one_line));
    if (pattern.size() > longest_ignore_pattern)
        return fail(repository_refusal(RepositoryRefusal::ignore_pattern_too_long, std::to_string(longest_ignore_pattern)));
    std::filesystem::path target = std::filesystem::path(repo) / ".gitignore";
    std::string old_text;
    // git does not read a .gitignore that is a symbolic link, and one that came
    // with a cloned repository may point anywhere: it is never written through.
    // Nor is a pipe or device waited on or read, nor more than a .gitignore's worth.
    auto read = platform::read_file_up_to(target, longest_gitignore, false);
    if (read.problem == platform::BoundedFile::Problem::link)
        return fail(repository_refusal(RepositoryRefusal::gitignore_link));
    std::error_code ec;
    if (read.problem == platform::BoundedFile::Problem::not_regular && std::filesystem::is_directory(target, ec))
        return fail(repository_refusal(RepositoryRefusal::gitignore_unreadable, std::make_error_code(std::errc::is_a_directory).message()));
    if (read.problem == platform::BoundedFile::Problem::not_regular)
        return fail(repository_refusal(RepositoryRefusal::gitignore_unreadable_left_unchanged, read.message));
    if (read.problem != platform::BoundedFile::Problem::none && read.problem != platform::BoundedFile::Problem::missing)
        return fail(repository_refusal(RepositoryRefusal::gitignore_unreadable, read.message));
    if (read.truncated)
        return fail(repository_refusal(RepositoryRefusal::gitignore_too_large, std::to_string(longest_gitignore / (1024 * 1024))));
    old_text = std::move(read.bytes);
    auto new_text = gitignore_with_pattern(old_text, pattern);
    if (!new_text) return {};
    platform::ReplaceFileOptions options;
    options.new_file_mode = 0644;
    auto written = platform::replace_file_contents(target, *new_text, options);
    if (!written.ok()) return fail(repository_refusal(RepositoryRefusal::gitignore_not_written, written.error.message()));
    return {};
}

}  // namespace quorvane::git
