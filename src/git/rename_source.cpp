/*
 * Finds where a path came from, or went to, between two states of a repository. Both public
 * functions run the same git diff with rename detection and walk its NUL-separated records,
 * differing only in which end of a pair they match. A failed git is an error; a path without a
 * counterpart is an empty optional.
 */
#include "git/rename_source.hpp"

#include "git/runner.hpp"
#include "git/text.hpp"

namespace quorvane::git {

namespace {

enum class RenameEnd { Source, Target };

// The other end of the rename (or copy, for a source) at `path`'s `end`.
Result<std::optional<std::string>> rename_other_end(const std::string& repo, const std::string& old_revision,
                                                    const std::optional<std::string>& new_revision,
                                                    const std::string& path, RenameEnd end) {
    std::vector<std::string> args{"diff", "--no-ext-diff", "--no-color", "-M", "-z", "--name-status", old_revision};
    // Without a second revision, git compares the old one with the working tree.
    if (new_revision) args.push_back(*new_revision);
    args.push_back("--");
    auto listing = run_git(repo, args);
    if (!listing) return fail(listing.error());
    // Records are "X\0path\0", or "R<score>\0old\0new\0" for a rename or copy.
    const auto fields = split_nul_fields(listing.value());
    // Records differ in width, so the status decides each step: in "M", "a", "R100", "b", "c" the
    // walk goes from 0 to 2, where source of "c" is "b" and target of "b" is "c".
    for (std::size_t i = 0; i < fields.size();) {
        const std::string_view status = fields[i];
        const bool paired = !status.empty() && (status[0] == 'R' || status[0] == 'C');
        const std::size_t width = paired ? 3 : 2;
        // A record cut short ends the walk, which keeps the reads at i + 1 and i + 2 in range.
        if (i + width > fields.size()) break;
        if (paired && end == RenameEnd::Source && fields[i + 2] == path)
            return std::optional<std::string>(std::string(fields[i + 1]));
        // Copies are left out: the original stays at its path, so it has not moved.
        if (paired && end == RenameEnd::Target && status[0] == 'R' && fields[i + 1] == path)
            return std::optional<std::string>(std::string(fields[i + 2]));
        i += width;
    }
    return std::optional<std::string>();
}

}  // namespace

Result<std::optional<std::string>> rename_source_between(const std::string& repo, const std::string& old_revision,
                                                         const std::optional<std::string>& new_revision,
                                                         const std::string& path) {
    return rename_other_end(repo, old_revision, new_revision, path, RenameEnd::Source);
}

Result<std::optional<std::string>> rename_target_between(const std::string& repo, const std::string& old_revision,
                                                         const std::optional<std::string>& new_revision,
                                                         const std::string& path) {
    return rename_other_end(repo, old_revision, new_revision, path, RenameEnd::Target);
}

}  // namespace quorvane::git
