/*
 * Finds changes that aborting a merge, rebase or similar operation would lose, and stores them as
 * a stash entry that can be restored afterwards. The search compares the index and the working
 * files with the commits taking part in the operation, and leaves out conflicted files that still
 * hold git's own merge output. If anything remains, a copy of the index is used to build the two
 * commits a stash consists of, so the real index and the working files stay untouched. The storing
 * has to happen before the abort runs.
 */
#include "git/work_kept_before_abort.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "git/checked_run.hpp"
#include "git/conflict_markers.hpp"
#include "git/repository_refusal.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t named_at_most = 5;
// 16 MiB, or 16777216 bytes. A larger conflicted file is not compared with git's merge, so its
// hash alone decides whether it is at risk.
constexpr std::uintmax_t marker_read_limit = 16 * 1024 * 1024;

// "<mode> <object>" entries of `ls-files -s` / `ls-tree -r` output (-z), by path; stage 0 only for the index.
std::multimap<std::string, std::string> entries(std::string_view listing, bool staged) {
    std::multimap<std::string, std::string> found;
    for (auto line : split_nul_fields(listing)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        const auto words = split_words(line.substr(0, tab));
        if (words.size() < 3) continue;
        if (staged && words[2] != "0") continue;
        found.emplace(std::string(line.substr(tab + 1)), fmt::format("{} {}", words[0], staged ? words[1] : words[2]));
    }
    return found;
}

// lstat describes a link itself rather than its target. An empty result means there is no file or
// link here to lose: the path is missing, a folder or something special.
std::string working_mode(const fs::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) return {};
    if (S_ISLNK(info.st_mode)) return "120000";
    if (!S_ISREG(info.st_mode)) return {};
    return (info.st_mode & S_IXUSR) ? "100755" : "100644";
}

std::optional<std::string> read_small_file(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return std::nullopt;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > marker_read_limit) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // If the file shrank after its size was taken, the unread tail of zero bytes is cut off.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// The text with each conflict marker line cut to its marker: the labels after
// it name the sides differently in a merge, a rebase and git merge-file.
std::string without_marker_labels(std::string_view text) {
    std::string out;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // The end lies just past the newline, so each line includes its own; a last line without
        // one ends with the text.
        end = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(start, end - start);
        for (std::string_view marker : {"<<<<<<<", "|||||||", ">>>>>>>"})
            if (line.starts_with(marker)) line = marker;
        out += line;
        // Cutting the label also cut the newline, so it is put back: "<<<<<<< HEAD\n" becomes
        // "<<<<<<<\n". A line that was not shortened is left as it is.
        if (line.size() != end - start && !line.ends_with('\n')) out += '\n';
        start = end;
    }
    return out;
}

// Whether a conflicted file still holds exactly what git wrote into it: its
// three stages merged again the same way, side labels aside. Anything else
// (a resolution begun, a line added among the markers) is the user's.
bool as_git_left_it(const std::string& repo, const std::string& path, const fs::path& file) {
    auto text = read_small_file(file);
    // Without markers the user has resolved the file or replaced its content, so there is no need
    // to repeat the merge.
    if (!text || !holds_conflict_markers(*text)) return false;
    const fs::path scratch = fs::path(repo) / std::string(trim(run_ok(repo, {"rev-parse", "--git-path", "kept-before-abort"})));
    std::error_code ec;
    fs::create_directories(scratch, ec);
    // Removes the scratch folder on every way out, including an exception from a git call.
    struct Removed {
        fs::path path;
        ~Removed() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } removed{scratch};
    GitArgs merge{"merge-file", "-p"};
    GitChild style = run_checked(repo, {"config", "--get", "merge.conflictStyle"});
    const std::string conflict_style(trim(style.text()));
    // These styles also write the base version between the markers, so the repeated merge must use
    // the configured one or an untouched file would look edited.
    if (style.accepted && (conflict_style == "diff3" || conflict_style == "zdiff3")) merge.push_back("--" + conflict_style);
    // merge-file takes its files in the order ours, base, theirs, which are stages 2, 1 and 3. A
    // stage that cannot be read, as when both sides added the file and there is no base, becomes
    // an empty file.
    for (const char* stage : {"2", "1", "3"}) {
        GitChild side = run_checked(repo, {"cat-file", "blob", std::string(":") + stage + ":" + path});
        const fs::path side_file = scratch / stage;
        std::ofstream(side_file, std::ios::binary) << (side.accepted ? side.out : std::string());
        merge.push_back(side_file.string());
    }
    // merge-file exits with the number of conflicts, capped at 127, so 0 to 127 all mean that it
    // produced a merge; higher codes are errors.
    GitRunOptions any_count;
    any_count.accepted_exit_codes.clear();
    for (int conflicts = 0; conflicts < 128; ++conflicts) any_count.accepted_exit_codes.push_back(conflicts);
    GitChild merged = run_checked(repo, merge, any_count);
    return merged.accepted && without_marker_labels(merged.out) == without_marker_labels(*text);
}

}  // namespace

Result<std::vector<std::string>> work_an_abort_would_drop(const std::string& repo) {
    return checked([&] {
        std::vector<std::string> at_risk;
        if (!run_checked(repo, {"rev-parse", "--verify", "-q", "HEAD^{commit}"}).accepted) return at_risk;
        // Two comparisons are joined, HEAD with the index and the index with the working files,
        // because a change may exist in only one of them. The set keeps a path found by both once.
        std::set<std::string> candidates =
            run_ok_paths(repo, {"diff-index", "--cached", "-z", "--name-only", "--no-renames", "--ignore-submodules", "HEAD", "--"});
        candidates.merge(run_ok_paths(repo, {"diff-files", "-z", "--name-only", "--ignore-submodules", "--"}));
        if (candidates.empty()) return at_risk;
        const auto unmerged = run_ok_paths(repo, {"diff-files", "-z", "--name-only", "--diff-filter=U", "--"});
        GitArgs paths{"--"};
        paths.insert(paths.end(), candidates.begin(), candidates.end());

        // Versions that a commit already holds can be recovered from it, so they need no stash.
        // Heads that do not exist in the current operation are skipped.
        std::multimap<std::string, std::string> known;
        for (const char* head : {"HEAD", "ORIG_HEAD", "MERGE_HEAD", "REBASE_HEAD", "CHERRY_PICK_HEAD", "REVERT_HEAD"}) {
            if (!run_checked(repo, {"rev-parse", "--verify", "-q", std::string(head) + "^{commit}"}).accepted) continue;
            GitArgs args{"ls-tree", "-r", "-z", head};
            args.insert(args.end(), paths.begin(), paths.end());
            known.merge(entries(run_ok(repo, args), false));
        }
        // Mode and object must both match: a file known as "100644 <hash>" and now executable
        // reads "100755 <hash>", which counts as unknown.
        auto is_known = [&](const std::string& path, const std::string& entry) {
            auto [from, to] = known.equal_range(path);
            for (auto it = from; it != to; ++it)
                if (it->second == entry) return true;
            return false;
        };
        GitArgs staged_args{"ls-files", "-s", "-z"};
        staged_args.insert(staged_args.end(), paths.begin(), paths.end());
        const auto staged = entries(run_ok(repo, staged_args), true);

        for (const auto& path : candidates) {
            const fs::path file = fs::path(repo) / path;
            bool kept_nowhere = false;
            auto staged_entry = staged.find(path);
            // The staged version is judged by itself, since it may differ from both the commits
            // and the working file. A conflicted path has no stage 0 entry and skips this test.
            if (staged_entry != staged.end() && !is_known(path, staged_entry->second)) kept_nowhere = true;
            const std::string mode = working_mode(file);
            // The working file matters only if it exists, the staged version has not already
            // settled the answer, and it is more than git's untouched conflict output.
            if (!kept_nowhere && !mode.empty() && !(unmerged.contains(path) && as_git_left_it(repo, path, file))) {
                GitChild hashed = run_checked(repo, {"hash-object", "--no-filters", "--", path});
                const std::string entry = fmt::format("{} {}", mode, trim(hashed.text()));
                kept_nowhere = !hashed.accepted || !is_known(path, entry);
                // Unchanged against the index: the staged entry (checked above) holds it.
                if (staged_entry != staged.end() && staged_entry->second == entry) kept_nowhere = false;
            }
            if (kept_nowhere) at_risk.push_back(path);
        }
        return at_risk;
    });
}

Result<std::optional<KeptWork>> keep_work_before_abort(const std::string& repo, std::string_view operation) {
    return checked([&]() -> std::optional<KeptWork> {
        auto at_risk = work_an_abort_would_drop(repo).value();
        if (at_risk.empty()) return std::nullopt;
        std::string names;
        for (std::size_t i = 0; i < at_risk.size() && i < named_at_most; ++i)
            names += (names.empty() ? "" : ", ") + decode_utf8_lossy(at_risk[i]);
        // With seven paths, five are named and " and 2 more" follows.
        if (at_risk.size() > named_at_most) names += fmt::format(" and {} more", at_risk.size() - named_at_most);
        const std::string message = fmt::format("Kept before aborting the {}: {}", operation, names);

        // A second index, so the repository's own stays as git left it for the abort.
        const fs::path index = fs::path(repo) / std::string(trim(run_ok(repo, {"rev-parse", "--git-path", "index"})));
        const fs::path kept_index = index.string() + ".kept-before-abort";
        std::error_code ec;
        fs::copy_file(index, kept_index, fs::copy_options::overwrite_existing, ec);
        // Without the copy nothing can be kept, so the failure is raised here, before any commit
        // or stash entry is made.
        if (ec) throw GitError(repository_refusal(RepositoryRefusal::abort_could_not_keep_work, ec.message()));
        struct Removed {
            fs::path path;
            ~Removed() {
                std::error_code ignored;
                fs::remove(path, ignored);
            }
        } removed{kept_index};
        // Only the commands given these options work on the copied index; the others read the
        // repository's own.
        GitRunOptions second;
        second.env = {{"GIT_INDEX_FILE", kept_index.string()}};
        const auto unmerged = run_ok_paths(repo, {"diff-files", "-z", "--name-only", "--diff-filter=U", "--"});
        // write-tree refuses an index with unmerged entries, so the conflicted paths are first
        // added to the copy as they stand on disk, markers included.
        if (!unmerged.empty()) {
            GitArgs settle{"add", "--"};
            settle.insert(settle.end(), unmerged.begin(), unmerged.end());
            run_ok(repo, settle, second);
        }
        const std::string head(trim(run_ok(repo, {"rev-parse", "--verify", "HEAD^{commit}"})));
        // This tree must be written before `add -u` below, which overwrites the staged versions in
        // the copy with the working ones.
        const std::string index_tree(trim(run_ok(repo, {"write-tree"}, second)));
        const std::string index_commit(trim(run_ok(repo, {"commit-tree", index_tree, "-p", head, "-m", "index " + message})));
        // Updates and removes tracked paths only, so untracked files do not enter the stash.
        run_ok(repo, {"add", "-u", "--", "."}, second);
        const std::string work_tree(trim(run_ok(repo, {"write-tree"}, second)));
        // A stash entry is a merge commit of the working tree whose first parent is HEAD and whose
        // second is the index commit; the parent order matters when it is applied.
        const std::string kept(
            trim(run_ok(repo, {"commit-tree", work_tree, "-p", head, "-p", index_commit, "-m", message})));
        run_ok(repo, {"stash", "store", "-m", message, kept});
        // The new entry is at the top of the stash list now, but later stashes push it down, while
        // the commit hash keeps naming it.
        return KeptWork{"stash@{0}", kept, std::move(at_risk)};
    });
}

}  // namespace quorvane::git
