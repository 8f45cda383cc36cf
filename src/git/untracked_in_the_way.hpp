#pragma once
// Untracked files that stand where a tracked file would be written back.
//
// A hard reset also writes the files of its target that the index does not
// track over an untracked or ignored file at their place (a `.env` the target
// tracks), and a stash writes HEAD's file over one whose removal was staged.
// git restore, git stash and git reset --hard write a deleted tracked file back
// and remove whatever stands at its place first: a folder `a.txt/` of new files
// where the file `a.txt` was, or a new file `d` where the folder `d/` of the
// tracked `d/f.txt` was. Those untracked files are lost without a word; the
// callers look here first and keep them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/failure_table.hpp"
#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

struct InTheWay {
    std::string tracked;                 // the deleted tracked path that would be written back
    std::vector<std::string> untracked;  // what would be removed to make room, repository-relative
};

// Every tracked path below `scope` (the whole tree when nullopt) that is missing
// from the working tree and whose place is taken by untracked files or folders,
// with those files. The files are written back from `revision` (HEAD for a stash,
// the target of a hard reset), or from the index when it is nullopt (discard).
// With a revision, also every path it tracks and the index does not, where an
// untracked or ignored file, a folder holding them, or a file where its folder
// goes stands now: git writes the revision's file over it.
Result<std::vector<InTheWay>> untracked_in_the_way(const std::string& repo, const std::optional<std::string>& revision,
                                                   const std::optional<std::string>& scope = std::nullopt);

// The files of a refusal's place, as the page words them: the JSON text of
// {"files": [each tracked path with what stands in its way], "more": how many files
// are left out}, at most a few files named.
std::string in_the_way_place(const std::vector<InTheWay>& found);

// Throws GitError(the refusal `kind`, its place the files) when a step that
// writes the files of `revision` (a checkout, a merge) would write over files
// git keeps nowhere; git itself counts an ignored file as expendable.
void refuse_writing_over_in_the_way(const std::string& repo, const std::string& revision, RepositoryRefusal kind);

// The same for a step that merges `revision` into HEAD (a merge, a pull): when
// git gives up on it ("Merge with strategy ort failed"), git merge puts its
// saved state back with a hard reset to HEAD first, which writes HEAD's files
// over what stands at their place. Both must find nothing in the way.
void refuse_merging_over_in_the_way(const std::string& repo, const std::string& revision, RepositoryRefusal kind);

}  // namespace quorvane::git
