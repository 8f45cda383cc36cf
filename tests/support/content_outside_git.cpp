/*
 * Lists the content of a repository and its submodules that neither a commit nor the LFS store
 * holds, and tells which of it a later listing no longer has. add_repository gathers what refs and
 * reflogs reach and what the LFS store contains, then compares the index and the hashed working
 * files with that, and repeats this for each submodule. `held` and `lfs_held` collect content
 * wherever it was found, `pieces` what exists just in the index or working tree. lost_between
 * needs two such listings, taken before and after an operation.
 */
#include "support/content_outside_git.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

// Empty parts are dropped: "a\n\nb\n" gives "a" and "b", so a separator at the end adds nothing.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string git_in(const fs::path& repo, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"git"};
    argv.insert(argv.end(), args.begin(), args.end());
    CommandRun run = run_program(argv, repo);
    if (run.exit_code != 0) throw std::runtime_error("git failed in " + repo.string() + ": " + run.err);
    return run.out;
}

// git stores a link as a blob of its target's text, so for a link hashed_from is a scratch file
// with that text; for a regular file it is the file itself.
struct WorkingEntry {
    std::string path;      // repository-relative
    fs::path hashed_from;  // the file whose bytes git hashes
    std::string mode;
};

// The working tree's files and links below `repo`, its submodules' folders left out (they are walked on their own).
void walk(const fs::path& repo, std::vector<WorkingEntry>& entries, std::vector<fs::path>& submodules,
          const fs::path& scratch) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(repo, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string relative = fs::relative(path, repo).generic_string();
        // Skipped whether it is a folder or, as in many submodules, a file that points elsewhere.
        if (path.filename() == ".git") {
            it.disable_recursion_pending();
            continue;
        }
        // Does not follow links, so a link to a folder is recorded as a link.
        const auto status = fs::symlink_status(path, ec);
        if (fs::is_directory(status) && fs::exists(path / ".git")) {
            submodules.push_back(path);
            it.disable_recursion_pending();
            continue;
        }
        if (fs::is_symlink(status)) {
            // The number of entries so far serves as a unique name, as each link adds an entry.
            fs::path target_file = scratch / std::to_string(entries.size());
            std::ofstream(target_file, std::ios::binary) << fs::read_symlink(path, ec).string();
            entries.push_back({relative, target_file, "120000"});
        } else if (fs::is_regular_file(status)) {
            // git keeps just this one bit of a file's permissions: 0644 becomes 100644, 0755
            // becomes 100755.
            const bool executable = (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
            entries.push_back({relative, path, executable ? "100755" : "100644"});
        }
    }
}

// The mode is part of the key, so the same bytes made executable count as different content.
std::string key(const std::string& mode, const std::string& blob) { return mode + " " + blob; }

// The text with each conflict marker line cut to its marker: git labels the sides
// by what stopped (a branch, a commit's subject, a patch), which a merge again cannot know.
std::string without_marker_labels(const std::string& text) {
    std::string out;
    for (const auto& line : split(text, '\n')) {
        std::string kept = line;
        // "<<<<<<< main" and the same marker followed by a scratch file's name both become
        // "<<<<<<<".
        for (const char* marker : {"<<<<<<<", "|||||||", ">>>>>>>"})
            if (line.starts_with(marker)) kept = marker;
        out += kept + "\n";
    }
    return out;
}

// The conflicted files that hold just what git wrote into them: their stages
// merged again give the same text. git writes them again from commits it keeps,
// so they are git's own output, no work of the user's.
std::set<std::string> conflicts_as_git_wrote_them(const fs::path& repo, const fs::path& scratch) {
    std::map<std::string, std::map<std::string, std::string>> stages;  // path -> stage -> blob
    for (const auto& line : split(git_in(repo, {"ls-files", "-u", "-z"}), '\0')) {
        auto fields = split(line.substr(0, line.find('\t')), ' ');
        // A line reads "mode blob stage", a tab and the path. Stage 1 is the common base, 2 our
        // side and 3 theirs.
        if (fields.size() == 3) stages[line.substr(line.find('\t') + 1)][fields[2]] = fields[1];
    }
    std::set<std::string> as_written;
    for (const auto& [path, blobs] : stages) {
        std::vector<std::string> merge{"git", "merge-file", "-p"};
        // merge-file expects our side, the base and their side, in that order.
        for (const char* stage : {"2", "1", "3"}) {
            const fs::path side = scratch / (std::string("stage") + stage);
            // A missing stage becomes an empty file, as for a file added on both sides, which has
            // no base.
            std::ofstream(side, std::ios::binary) << (blobs.contains(stage) ? git_in(repo, {"cat-file", "blob", blobs.at(stage)}) : "");
            merge.push_back(side.string());
        }
        std::ifstream in(repo / path, std::ios::binary);
        if (!in) continue;
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Run without git_in, because merge-file reports conflicts through a nonzero exit code and
        // git_in would throw.
        if (without_marker_labels(run_program(merge, repo).out) == without_marker_labels(text)) as_written.insert(path);
    }
    return as_written;
}

void add_repository(const fs::path& repo, const std::string& prefix, ContentOutsideGit& out) {
    // Everything a ref or a reflog reaches (a stash's index and untracked commits are its parents):
    // each entry of a tree is either new in its commit, against some parent, or in a root commit.
    std::set<std::string> reachable;
    // Ids are asked for in full because they are compared with the full ids of ls-files and
    // hash-object.
    for (const auto& line : split(git_in(repo, {"log", "--all", "--reflog", "-m", "--root", "--raw", "--no-abbrev",
                                                "--no-renames", "--format="}),
                                  '\n')) {
        auto fields = split(line.substr(0, line.find('\t')), ' ');
        // The fields are old mode, new mode, old blob, new blob and status. A new mode of 000000
        // is a removal and 160000 a submodule's commit, neither of which has a blob here.
        if (fields.size() == 5 && fields[1] != "000000" && fields[1] != "160000") reachable.insert(key(fields[1], fields[3]));
    }
    out.held.insert(reachable.begin(), reachable.end());

    // git may answer with a relative or an absolute path; joining an absolute one to repo gives
    // that path alone.
    const fs::path lfs_store = repo / fs::path(split(git_in(repo, {"rev-parse", "--git-path", "lfs/objects"}), '\n').at(0));
    // LFS names each stored object by the SHA-256 of its content, so the file names are enough.
    std::set<std::string> lfs_here;
    std::error_code ec;
    if (fs::is_directory(lfs_store, ec))
        for (auto it = fs::recursive_directory_iterator(lfs_store, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec)) lfs_here.insert(it->path().filename().string());
    out.lfs_held.insert(lfs_here.begin(), lfs_here.end());

    for (const auto& line : split(git_in(repo, {"ls-files", "-s", "-z"}), '\0')) {
        auto fields = split(line.substr(0, line.find('\t')), ' ');
        if (fields.size() != 3 || fields[0] == "160000") continue;
        out.held.insert(key(fields[0], fields[1]));
        // Staged content that no commit reaches. It gets no LFS id, as nothing computed one for
        // it.
        if (!reachable.contains(key(fields[0], fields[1])))
            out.pieces.push_back({"index", prefix + line.substr(line.find('\t') + 1), fields[0], fields[1], ""});
    }

    const fs::path scratch = make_temp_dir("link-targets");
    std::vector<WorkingEntry> entries;
    std::vector<fs::path> submodules;
    walk(repo, entries, submodules, scratch);
    // With no file names sha256sum would read standard input instead.
    if (!entries.empty()) {
        // Hashes the bytes as they are on disk. For an LFS file that differs from the committed
        // pointer's blob, which is why the SHA-256 is taken as well.
        std::vector<std::string> hash{"hash-object", "--no-filters", "--"};
        std::vector<std::string> sha{"sha256sum", "--"};
        for (const auto& entry : entries) {
            hash.push_back(entry.hashed_from.string());
            sha.push_back(entry.hashed_from.string());
        }
        const auto blobs = split(git_in(repo, hash), '\n');
        const auto sums = split(run_program(sha, repo).out, '\n');
        // Results are matched to entries by position, so one file that could not be hashed would
        // shift all after it.
        if (blobs.size() != entries.size() || sums.size() != entries.size())
            throw std::runtime_error("could not hash the working tree of " + repo.string());
        const auto git_wrote = conflicts_as_git_wrote_them(repo, scratch);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& entry = entries[i];
            const std::string oid = sums[i].substr(0, sums[i].find(' '));
            out.held.insert(key(entry.mode, blobs[i]));
            // Its content is already in `held`; it is just not counted as the user's own.
            if (git_wrote.contains(entry.path)) continue;
            if (!reachable.contains(key(entry.mode, blobs[i])) && !lfs_here.contains(oid))
                out.pieces.push_back({"working tree", prefix + entry.path, entry.mode, blobs[i], oid});
        }
    }
    // A file "a" in the submodule "libs/x" is listed as "libs/x/a", so paths stay relative to the
    // outermost repository.
    for (const auto& submodule : submodules)
        add_repository(submodule, prefix + fs::relative(submodule, repo).generic_string() + "/", out);
}

}  // namespace

bool OutsidePiece::operator<(const OutsidePiece& other) const {
    return std::tie(path, place, mode, blob) < std::tie(other.path, other.place, other.mode, other.blob);
}

ContentOutsideGit content_outside_git(const std::string& repo) {
    ContentOutsideGit out;
    add_repository(repo, "", out);
    return out;
}

std::vector<OutsidePiece> lost_between(const ContentOutsideGit& before, const ContentOutsideGit& after) {
    std::vector<OutsidePiece> lost;
    for (const auto& piece : before.pieces) {
        // Goes by content, not by path or place: a piece that was committed, stashed or moved
        // since is not lost.
        if (after.held.contains(key(piece.mode, piece.blob))) continue;
        // Covers a file whose bytes now exist just as an LFS object. Index pieces have no id and
        // skip this.
        if (!piece.lfs_oid.empty() && after.lfs_held.contains(piece.lfs_oid)) continue;
        lost.push_back(piece);
    }
    return lost;
}

}  // namespace quorvane::testing
