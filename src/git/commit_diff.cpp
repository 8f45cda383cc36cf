/*
 * Builds the diffs and file lists shown for a commit, or for the index when no commit is given.
 * Git's output is either parsed as a unified diff or read as NUL-separated listings, where one
 * listing gives the status letters and another the line counts, joined by path. The number of
 * parents steers the arguments: a root commit is compared with nothing, a merge with its first
 * parent. A single file's diff may take three git runs, because a rename only shows when both of
 * its paths are known.
 */
#include "git/commit_diff.hpp"

#include <unordered_map>

#include "git/diff_options.hpp"
#include "git/diff_parser.hpp"
#include "git/failure.hpp"
#include "git/path_bytes.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

// Cuts a status such as "R087" down to "R", leaving out the similarity score; an empty status
// counts as modified.
std::string first_character(std::string_view text) {
    if (text.empty()) return "M";
    return std::string(text.substr(0, first_char_length(text)));
}

std::uint32_t count_lines(std::string_view text) { return static_cast<std::uint32_t>(split_lines(text).size()); }

// In a `--name-status -z` listing, the old path of the rename or copy that produced `path`.
struct NameStatusEntry {
    // All three views point into the listing's text, so that string must outlive the entries.
    std::string_view status;  // "M", "R087", ...
    std::string_view old_path;  // empty unless a rename or copy
    std::string_view path;
};

// The records of a `--name-status -z` listing: "X\0path\0", or "R<score>\0old\0new\0".
std::vector<NameStatusEntry> read_name_status_z(std::string_view listing) {
    std::vector<NameStatusEntry> entries;
    auto fields = split_nul_fields(listing);
    // The step depends on the record. For the fields M, a, R087, old, new the first record takes
    // two fields and moves i to 2, the second takes three and moves it to 5.
    for (std::size_t i = 0; i < fields.size();) {
        std::string_view status = fields[i];
        bool paired = !status.empty() && (status[0] == 'R' || status[0] == 'C');
        std::size_t width = paired ? 3 : 2;
        // A record cut short at the end is dropped, which also keeps the indexing below in range.
        if (i + width > fields.size()) break;
        entries.push_back({status, paired ? fields[i + 1] : std::string_view(), fields[i + width - 1]});
        i += width;
    }
    return entries;
}

std::optional<std::string> rename_source(std::string_view name_status_z, const std::string& path) {
    for (const auto& entry : read_name_status_z(name_status_z))
        if (!entry.old_path.empty() && entry.path == path) return std::string(entry.old_path);
    return std::nullopt;
}

}  // namespace

Result<std::uint32_t> parent_count(const std::string& repo, const std::string& commit) {
    // The suffix ^@ names all parents of the commit without the commit itself, printed one per
    // line, so the line count is the parent count.
    auto parents = run_git(repo, {"rev-parse", commit + "^@"});
    if (!parents) return fail(parents.error());
    return count_lines(parents.value());
}

Result<DiffResult> commit_diff(const std::string& repo, const std::optional<std::string>& commit, bool first_parent) {
    GitArgs args;
    if (!commit) {
        args = {"diff", "--cached"};
        add_display_diff_options(args);
    } else if (first_parent) {
        args = {"diff"};
        add_display_diff_options(args);
        args.insert(args.end(), {*commit + "^1", *commit});
    } else {
        // A merge is shown against its first parent: git's combined form cannot be
        // read as one file's changes.
        args = {"show", "--format=", "--diff-merges=first-parent"};
        add_display_diff_options(args);
        args.push_back(*commit);
    }
    // Ends the revisions, so git does not take a commit argument for a file name.
    args.push_back("--");
    auto output = run_git(repo, args);
    if (!output) return fail(output.error());
    return make_diff_result(parse_unified_diff(std::move(output).value()));
}

std::vector<CommitFile> join_commit_files(std::string_view name_status_z, std::string_view numstat_z) {
    // Keyed by the new path, the one the line count records below also end up with.
    std::unordered_map<std::string, std::string> letters;
    for (const auto& entry : read_name_status_z(name_status_z))
        letters[std::string(entry.path)] = first_character(entry.status);
    std::vector<CommitFile> files;
    auto stats = split_nul_fields(numstat_z);
    for (std::size_t i = 0; i < stats.size(); ++i) {
        // At most three pieces, so a tab inside a file name stays part of the path.
        auto columns = split_at_most(stats[i], '\t', 3);
        if (columns.size() < 3) continue;
        std::string_view added = columns[0];
        std::string_view deleted = columns[1];
        std::string path(columns[2]);
        // With -z a rename reads "3\t1\t", then the old path, then the new one, each ended by NUL.
        // The empty third column is what marks it.
        if (path.empty()) {
            // A rename or copy: the old and the new path follow as their own fields.
            if (i + 2 >= stats.size()) break;
            path.assign(stats[i + 2]);
            // Skips the two path fields; the loop's own increment then moves on to the next
            // record.
            i += 2;
        }
        CommitFile file;
        // Git writes "-" in place of both counts for a binary file. Those columns do not parse as
        // numbers, so the counts below fall back to 0.
        file.is_binary = added == "-" || deleted == "-";
        file.additions = parse_u32(added).value_or(0);
        file.deletions = parse_u32(deleted).value_or(0);
        auto letter = letters.find(path);
        file.status = letter == letters.end() ? "M" : letter->second;
        file.path = std::move(path);
        files.push_back(std::move(file));
    }
    return files;
}

Result<std::vector<CommitFile>> commit_files(const std::string& repo, const std::string& commit) {
    // A failed parent count is treated as a root commit; git then reports an unknown commit.
    auto parents = parent_count(repo, commit);
    std::uint32_t count = parents ? parents.value() : 0;
    auto listing = [&](const char* mode) {
        GitArgs args = {"diff-tree", "--no-commit-id", "-r"};
        // Without --root, diff-tree prints nothing for a commit that has no parent.
        if (count == 0) args.push_back("--root");
        args.insert(args.end(), {"-M", "-z", mode});
        // Given a merge alone, diff-tree would not list it as a plain two-way comparison, so the
        // first parent is named explicitly. With a single parent git finds it by itself.
        if (count >= 2) args.push_back(commit + "^1");
        args.push_back(commit);
        args.push_back("--");
        return run_git_bytes(repo, args);
    };
    auto names = listing("--name-status");
    if (!names) return fail(names.error());
    auto stats = listing("--numstat");
    if (stats) return join_commit_files(names.value(), stats.value());
    // Only content that has not been downloaded is tolerated; any other failure of the second
    // listing fails the whole call.
    if (!is_not_downloaded_message(stats.error())) return fail(stats.error());
    // Counting lines needs content a partial clone has not fetched: the files
    // stand without their counts, and each says it is not downloaded when opened.
    std::vector<CommitFile> files;
    for (const auto& entry : read_name_status_z(names.value())) {
        CommitFile file;
        file.path = std::string(entry.path);
        file.status = first_character(entry.status);
        files.push_back(std::move(file));
    }
    return files;
}

Result<SingleFileDiff> single_file_diff(const std::string& repo, const GitArgs& command, const GitArgs& revisions,
                                        const std::string& path) {
    auto run = [&](const std::vector<std::string>& paths) {
        GitArgs args = command;
        add_display_diff_options(args);
        args.insert(args.end(), revisions.begin(), revisions.end());
        args.push_back("--");
        args.insert(args.end(), paths.begin(), paths.end());
        return run_git(repo, args);
    };
    // Limited to one path, git cannot see where a renamed file came from and reports it as added.
    // The steps below look for the old path and repeat the diff with both.
    auto output = run({path});
    if (!output) return fail(output.error());
    SingleFileDiff diff{std::move(output.value()), {}};
    diff.files = parse_unified_diff(diff.text);
    bool is_diff_tree = !command.empty() && command[0] == "diff-tree";
    // diff-tree is the root commit's command, where there is no earlier path to find. Otherwise
    // only a file reported as added can be the new side of a rename or copy.
    if (is_diff_tree || diff.files.empty() || diff.files[0].status != "added") return diff;

    GitArgs listing = command;
    // This listing has no path limit, so rename detection can compare all changed files.
    listing.insert(listing.end(), {"--no-ext-diff", "-M", "-z", "--name-status"});
    listing.insert(listing.end(), revisions.begin(), revisions.end());
    listing.push_back("--");
    auto names = run_git(repo, listing);
    if (!names) return diff;  // the plain diff stands
    auto source = rename_source(names.value(), path);
    if (!source) return diff;
    auto paired = run({*source, path});
    if (!paired) return diff;
    auto files = parse_unified_diff(paired.value());
    // The paired run may also report changes to the old path, so only the entry for the requested
    // path is kept, while the text stays that of the whole run.
    for (auto& file : files)
        if (file.path == path) return SingleFileDiff{std::move(paired.value()), {std::move(file)}};
    return diff;
}

Result<FileDiff> commit_file_diff(const std::string& repo, const std::string& commit, const std::string& path,
                                  bool first_parent) {
    auto parents = parent_count(repo, commit);
    if (!parents) return fail(parents.error());
    // A root commit has no parent to name in a two-commit diff, so it goes through diff-tree
    // --root. For the others, "^" and "^1" both mean the first parent.
    Result<SingleFileDiff> diff = parents.value() == 0
        ? single_file_diff(repo, {"diff-tree", "--root", "-p", "--no-commit-id"}, {commit}, path)
        : single_file_diff(repo, {"diff"},
                           {commit + (!first_parent && parents.value() == 1 ? "^" : "^1"), commit}, path);
    if (!diff) return fail(diff.error());
    if (!diff->files.empty()) return std::move(diff->files[0]);
    // No parsed file means that the commit left this path as it was; the reply then carries the
    // path and default values, not a failure.
    FileDiff unchanged;
    unchanged.path = path;
    return unchanged;
}

}  // namespace quorvane::git
