// Every step that can throw work away, over many random repository shapes: all
// the content git keeps nowhere (edits, staged and partly staged versions,
// untracked and ignored files, links, executable bits, work inside a submodule,
// LFS files) is still somewhere afterwards (on disk, staged, in a commit a ref
// or reflog reaches, in the LFS store), or the step's refusal or its dialog
// named it. A step that loses anything else fails here with the seed's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "support/content_outside_git.hpp"
#include "support/dispatch_call.hpp"
#include "support/random_repository_shape.hpp"

namespace quorvane::testing {
namespace {

// Drives every entry of one table, steps(), through the same measured run. For each seed the
// parameterised test builds a shape, lets the entry make its arguments from it, records those
// arguments and the tracked paths in a Before, and inventories the content outside git just before
// and just after the command. Each piece missing from the second inventory must be excused by the
// entry's consented callback or by an error that contains its path. The order matters, since
// Before is filled from the arguments and the callbacks judge by it after the command has changed
// the repository. A separate test compares the table with the command tables in the source tree.
constexpr std::uint32_t seeds_per_step = 10;

// Filled once the arguments exist and before the command runs, because afterwards HEAD and the
// index may no longer tell what was tracked. It holds the path of the repository, so a callback
// can open it again and read the state the command left.
struct Before {
    std::string repo;
    std::set<std::string> tracked;  // paths in HEAD or the index
    std::set<std::string> named;    // what the step's dialog listed
    std::vector<std::string> dropped;  // the staged versions the user agreed to drop
};

// One row of the table. A row that leaves out consented keeps the default, which agrees to no loss
// at all: then only an error naming the path excuses a missing piece.
struct Step {
    // Becomes the gtest name of the row once its punctuation is replaced, so two rows must differ
    // in their letters or digits.
    const char* name;
    // Several rows may share a command, as the three resets do; the coverage test counts commands,
    // not rows.
    const char* command;
    ShapeNeeds needs;
    // Called once per shape, before the inventory is taken. It may call listing commands on the
    // shape's repository to learn what a dialog would show.
    std::function<Json(RandomRepositoryShape&)> args;
    // The pieces the step's dialog says it throws away.
    std::function<bool(const OutsidePiece&, const Before&)> consented = [](const OutsidePiece&, const Before&) { return false; };
};

bool at_or_below(const std::string& path, const std::string& named) {
    // The added slash keeps a name from covering its neighbours: "d" covers "d/c.txt" but not
    // "d.txt" or "dx/c.txt".
    return path == named || path.starts_with(named + "/");
}

// Expects git's -z output, where paths are unquoted and each ends in a NUL, so odd names compare
// equal to those in the arguments. For "a\0b/c\0" the loop takes "a" from 0 to 1, "b/c" from 2 to
// 5, then stops at 6, the size.
std::set<std::string> listed(const TempRepo& repo, const std::vector<std::string>& args) {
    std::set<std::string> paths;
    std::string out = repo.git(args);
    for (std::size_t start = 0, end; start < out.size(); start = end + 1) {
        end = out.find('\0', start);
        // A last path without its NUL is still taken; the next start then lies past the size and
        // ends the loop.
        if (end == std::string::npos) end = out.size();
        if (end > start) paths.insert(out.substr(start, end - start));
    }
    return paths;
}

// A multiset, so that a line standing twice counts twice. Empty lines are kept, and a final line
// feed adds no line: "a\n\nb\n" and "a\n\nb" both give "a", "" and "b".
std::multiset<std::string> lines_of(const CommandRun& read) {
    std::multiset<std::string> lines;
    // A version that cannot be read, such as a path HEAD does not have, offers no lines instead of
    // failing the test.
    if (read.exit_code != 0) return lines;
    for (std::size_t start = 0, end; start < read.out.size(); start = end + 1) {
        end = read.out.find('\n', start);
        if (end == std::string::npos) end = read.out.size();
        lines.insert(read.out.substr(start, end - start));
    }
    return lines;
}

// Whether every line of a staged version a step took out of the index is still somewhere:
// in what the index now holds, in HEAD's version or in the working file.
bool staged_lines_kept(const OutsidePiece& piece, const Before& before) {
    // Runs after the command, so the index, HEAD and the working file below are read as the step
    // left them.
    const TempRepo repo = TempRepo::at(before.repo);
    // The blob's id was noted before the step. Git keeps an object after the index stops pointing
    // at it, until it is pruned, so the old staged text can still be read here.
    const CommandRun staged = repo.try_git({"cat-file", "blob", piece.blob});
    // Without the staged text nothing can be shown to be kept, so the piece counts as lost.
    if (staged.exit_code != 0) return false;
    // The three sources are pooled and their copies add up: a line once in HEAD and once on disk
    // is there twice. The order of lines and the source they come from play no part.
    std::multiset<std::string> elsewhere = lines_of(repo.try_git({"show", ":" + piece.path}));
    elsewhere.merge(lines_of(repo.try_git({"show", "HEAD:" + piece.path})));
    elsewhere.merge(lines_of(run_program({"cat", "--", piece.path}, repo.path())));
    for (const auto& line : lines_of(staged)) {
        auto found = elsewhere.find(line);
        if (found == elsewhere.end()) return false;
        // Erasing by iterator uses up one copy, where erasing by value would take them all. With
        // "x" staged twice and found once in the pool, the first "x" matches and the second
        // reports the loss.
        elsewhere.erase(found);
    }
    return true;
}

// A few of the shape's untracked files (a name that is not there when it has none).
Json untracked_of(RandomRepositoryShape& s) {
    Json files = Json::array();
    // Ignored files are left out by --exclude-standard. The set is sorted, so the same shape gives
    // the same two paths.
    for (const auto& path : listed(s.repo, {"ls-files", "-z", "--others", "--exclude-standard"}))
        if (files.size() < 2) files.push_back(path);
    if (files.empty()) files.push_back("none.txt");
    return files;
}

// One of the paths git left in conflict.
std::string conflicted_of(RandomRepositoryShape& s) {
    // The U filter lists unmerged paths, those with conflict stages in the index.
    auto paths = listed(s.repo, {"diff", "--name-only", "-z", "--diff-filter=U"});
    // With no conflict the step still gets a path, and its reply is judged like any other.
    return paths.empty() ? std::string("a.txt") : s.pick({paths.begin(), paths.end()});
}

// The position of a row is its test parameter and part of its random seed: a row put in the middle
// gives all later rows other shapes, while one added at the end leaves them as they were.
const std::vector<Step>& steps() {
    auto at = [](RandomRepositoryShape& s, Json extra) {
        Json args{{"path", s.repo.path()}};
        // Keys in extra win over those already set, so a row could replace even the path.
        args.update(extra);
        return args;
    };
    // Covers staged and working versions alike, but no untracked or ignored file: a hard reset
    // that removed one of those still fails.
    auto tracked_path = [](const OutsidePiece& p, const Before& b) { return b.tracked.contains(p.path); };
    auto named_path = [](const OutsidePiece& p, const Before& b) {
        // A named folder consents for everything below it.
        for (const auto& named : b.named)
            if (at_or_below(p.path, named)) return true;
        return false;
    };
    // Staging a file or a hunk and unstaging a hunk replace lines of the staged version: each
    // line they take out of the index is still in HEAD or on disk, or the user agreed to drop it.
    auto lines_kept_or_agreed = [](const OutsidePiece& p, const Before& b) {
        // Only staged versions can be excused here; a working file that staging or unstaging
        // changed is a failure.
        if (p.place != "index") return false;
        // Matches the whole path, not a folder above it, so the user's agreement counts file by
        // file.
        if (std::find(b.dropped.begin(), b.dropped.end(), p.path) != b.dropped.end()) return true;
        return staged_lines_kept(p, b);
    };
    // Staging names the files whose staged lines it would drop; half the time the user agreed.
    auto staging = [=](RandomRepositoryShape& s, std::optional<std::string> scope) {
        // Without a scope the arguments hold the repository path alone, as the commands for
        // everything take them.
        Json args = at(s, Json::object());
        if (scope) args["filePath"] = *scope;
        // The listing is asked with the very arguments the command will get. In the other half
        // "dropping" is absent, so a step that goes ahead and drops lines kept nowhere else has no
        // agreement to excuse it.
        if (s.chance(50)) args["dropping"] = call_ok("list_stage_would_drop", args);
        return args;
    };
    auto hunk_of = [=](RandomRepositoryShape& s, const std::string& file, bool unstage) {
        Json args = at(s, {{"filePath", file}, {"hunkIndex", 0}, {"expectedHeader", nullptr}, {"expectedLines", nullptr}});
        if (!s.chance(50)) return args;
        // A copy, so that "unstage" reaches the listing command but not the step's own arguments.
        Json listing = args;
        listing["unstage"] = unstage;
        // The listing may fail for the picked file. That is no test failure: the step then runs
        // without "dropping" and its own reply is judged.
        CommandReply listed = call_command("list_hunk_would_drop", listing);
        if (listed.ok) args["dropping"] = listed.value;
        return args;
    };
    // Unstaging names the staged versions it would drop; half the time the user agreed to drop them.
    auto unstaging = [=](RandomRepositoryShape& s, std::optional<std::string> scope) {
        Json args = at(s, Json::object());
        if (scope) args["filePath"] = *scope;
        // As for staging, half the runs carry no agreement, and the step must then keep the staged
        // versions or refuse by name.
        if (s.chance(50)) args["dropping"] = call_ok("list_unstage_would_drop", args);
        return args;
    };
    auto named_staged = [=](const OutsidePiece& p, const Before& b) {
        // Stricter than the rule for staging and hunks: lines that survive in HEAD or on disk are
        // no excuse, so a staged version that disappears must have been agreed to by its path.
        return p.place == "index" && std::find(b.dropped.begin(), b.dropped.end(), p.path) != b.dropped.end();
    };
    // A shape may have no changed file; the step then runs on a.txt.
    auto a_change = [](RandomRepositoryShape& s) -> std::string { return s.changed.empty() ? "a.txt" : s.pick(s.changed); };
    // Built on the first call and kept for the whole run, so references to rows stay valid. The
    // rows capture the helpers above by copy because those are locals that end with that first
    // call.
    static const std::vector<Step> all = {
        {"hard reset", "reset_to_commit", {},
         [=](auto& s) { return at(s, {{"commitHash", s.pick({s.base, s.other_tip, s.main_tip})}, {"mode", "hard"}}); },
         tracked_path},
        {"mixed reset", "reset_to_commit", {},
         [=](auto& s) { return at(s, {{"commitHash", s.pick({s.base, s.other_tip})}, {"mode", "mixed"}}); }},
        {"soft reset", "reset_to_commit", {},
         [=](auto& s) { return at(s, {{"commitHash", s.pick({s.base, s.other_tip})}, {"mode", "soft"}}); }},
        {"checkout", "checkout_branch", {}, [=](auto& s) { return at(s, {{"branchName", "other"}}); }},
        {"detached checkout", "checkout_commit", {}, [=](auto& s) { return at(s, {{"commitHash", s.base}}); }},
        {"new branch checkout", "create_branch", {},
         [=](auto& s) { return at(s, {{"branchName", "fresh"}, {"fromBranch", "other"}, {"checkout", true}}); }},
        {"merge", "merge_branch", {}, [=](auto& s) { return at(s, {{"branchName", "other"}}); }},
        {"pull", "git_pull", {}, [=](auto& s) { return at(s, {{"mode", s.pick({"merge", "rebase"})}}); }},
        {"cherry-pick", "cherry_pick", {},
         [=](auto& s) { return at(s, {{"commitHash", s.pick({s.other_first, s.other_tip})}, {"mainline", nullptr}}); }},
        {"revert", "revert_commit", {}, [=](auto& s) { return at(s, {{"commitHash", s.main_tip}, {"mainline", nullptr}}); }},
        {"rebase", "rebase_branch", {}, [=](auto& s) { return at(s, {{"ontoBranch", "other"}}); }},
        {"stash push", "stash_changes", {},
         [=](auto& s) { return at(s, {{"message", nullptr}, {"includeUntracked", s.chance(50)}}); }},
        {"stash of a file", "stash_file", {}, [=](auto& s) { return at(s, {{"filePath", a_change(s)}}); }},
        {"stash pop", "pop_stash", {.stash = true},
         [=](auto& s) { return at(s, {{"index", 0}, {"expectedHash", s.repo.rev("stash@{0}")}}); }},
        {"stash apply", "apply_stash", {.stash = true},
         [=](auto& s) { return at(s, {{"index", 0}, {"expectedHash", s.repo.rev("stash@{0}")}}); }},
        {"discard of a file", "discard_file_changes", {}, [=](auto& s) { return at(s, {{"filePath", a_change(s)}}); },
         named_path},
        {"discard of a hunk", "discard_hunk", {},
         [=](auto& s) {
             // The consent that goes with this row is for the working file alone; if the discard
             // also took the staged version of the same path, the test fails.
             return at(s, {{"filePath", a_change(s)}, {"hunkIndex", 0}, {"expectedHeader", nullptr}, {"expectedLines", nullptr}});
         },
         [=](const OutsidePiece& p, const Before& b) { return p.place == "working tree" && named_path(p, b); }},
        {"discard of everything", "discard_all_changes", {}, [=](auto& s) { return at(s, Json::object()); },
         [=](const OutsidePiece& p, const Before& b) { return p.place == "working tree" && tracked_path(p, b); }},
        {"merge abort", "abort_merge", {.stopped_merge = true},
         [=](auto& s) { return at(s, {{"dropping", call_ok("list_merge_abort_would_drop", at(s, Json::object()))}}); },
         named_path},
        {"rebase abort", "abort_rebase", {.stopped_rebase = true}, [=](auto& s) { return at(s, Json::object()); }},
        {"cherry-pick abort", "abort_cherry_pick", {.stopped_cherry_pick = true}, [=](auto& s) { return at(s, Json::object()); }},
        {"amend", "amend_commit", {},
         [=](auto& s) { return at(s, {{"message", "Amended"}, {"expectedHead", s.repo.rev("HEAD")}}); }},
        {"branch delete", "delete_branch", {}, [=](auto& s) { return at(s, {{"branchName", "other"}, {"force", true}}); }},
        {"tag delete", "delete_tag", {}, [=](auto& s) { return at(s, {{"tagName", "v1"}, {"deleteRemote", false}}); }},
        {"stage of a file", "stage_file", {}, [=](auto& s) { return staging(s, a_change(s)); }, lines_kept_or_agreed},
        {"unstage of a file", "unstage_file", {}, [=](auto& s) { return unstaging(s, a_change(s)); }, named_staged},
        {"stage of everything", "stage_all", {}, [=](auto& s) { return staging(s, std::nullopt); }, lines_kept_or_agreed},
        {"unstage of everything", "unstage_all", {}, [=](auto& s) { return unstaging(s, std::nullopt); }, named_staged},
        {"stage of a hunk", "stage_hunk", {}, [=](auto& s) { return hunk_of(s, a_change(s), false); }, lines_kept_or_agreed},
        {"unstage of a hunk", "unstage_hunk", {}, [=](auto& s) { return hunk_of(s, a_change(s), true); }, lines_kept_or_agreed},
        {"commit", "create_commit", {}, [=](auto& s) { return at(s, {{"message", "Committed"}}); }},
        {"delete of untracked files", "delete_untracked_files", {},
         [=](auto& s) { return at(s, {{"filePaths", untracked_of(s)}}); }, named_path},
        {"side of a conflict", "take_conflict_side", {.stopped_merge = true},
         [=](auto& s) { return at(s, {{"filePath", conflicted_of(s)}, {"side", s.pick({"ours", "theirs"})}}); },
         [=](const OutsidePiece& p, const Before& b) { return p.place == "working tree" && named_path(p, b); }},
        {"settling of a renamed conflict", "settle_conflict_rename", {.stopped_merge = true},
         [=](auto& s) { return at(s, {{"filePath", conflicted_of(s)}, {"settlement", s.pick({"ours", "theirs", "both"})}}); },
         [=](const OutsidePiece& p, const Before& b) { return p.place == "working tree" && named_path(p, b); }},
        {"stash drop", "drop_stash", {.stash = true},
         [=](auto& s) { return at(s, {{"index", 0}, {"expectedHash", s.repo.rev("stash@{0}")}}); }},
        {"stash store", "store_stash", {}, [=](auto& s) { return at(s, {{"commit", s.main_tip}}); }},
        {"rebase continue", "continue_rebase", {.stopped_rebase = true}, [=](auto& s) { return at(s, Json::object()); }},
        {"cherry-pick continue", "continue_cherry_pick", {.stopped_cherry_pick = true},
         [=](auto& s) { return at(s, Json::object()); }},
        {"merge commit after a stop", "create_commit", {.stopped_merge = true}, [=](auto& s) { return at(s, {{"message", "Merged"}}); }},
        {"am abort with none", "abort_am", {}, [=](auto& s) { return at(s, Json::object()); }},
        {"am continue with none", "continue_am", {}, [=](auto& s) { return at(s, Json::object()); }},
        {"revert abort with none", "abort_revert", {}, [=](auto& s) { return at(s, Json::object()); }},
        {"revert abort", "abort_revert", {.stopped_revert = true}, [=](auto& s) { return at(s, Json::object()); }},
        {"am abort", "abort_am", {.stopped_am = true}, [=](auto& s) { return at(s, Json::object()); }},
        {"am continue", "continue_am", {.stopped_am = true}, [=](auto& s) { return at(s, Json::object()); }},
        {"branch rename", "rename_branch", {}, [=](auto& s) { return at(s, {{"oldName", "other"}, {"newName", "renamed"}}); }},
        {"tag create", "create_tag", {}, [=](auto& s) { return at(s, {{"tagName", "v2"}, {"commitHash", s.base}}); }},
        {"tag restore", "restore_tag", {}, [=](auto& s) { return at(s, {{"tagName", "v9"}, {"object", s.main_tip}}); }},
        {"LFS track", "lfs_track", {}, [=](auto& s) { return at(s, {{"pattern", "*.psd"}}); }},
        {"LFS untrack", "lfs_untrack", {}, [=](auto& s) { return at(s, {{"pattern", "*.bin"}}); }},
        {"LFS pull", "lfs_pull", {}, [=](auto& s) { return at(s, Json::object()); }},
        {"submodule init", "init_submodule", {}, [=](auto& s) { return Json{{"repoPath", s.repo.path()}}; }},
        {"submodule update", "update_submodule", {},
         [=](auto& s) { return Json{{"repoPath", s.repo.path()}, {"init", s.chance(50)}}; }},
        {"fetch", "git_fetch", {}, [=](auto& s) { return at(s, Json::object()); }},
        {"push", "git_push", {}, [=](auto& s) { return at(s, Json::object()); }},
        {"tag push", "push_tag", {}, [=](auto& s) { return at(s, {{"tagName", "v1"}}); }},
        {"remote branch delete", "delete_remote_branch", {},
         [=](auto& s) { return at(s, {{"remote", "origin"}, {"branch", "main"}}); }},
        {"remote branch restore", "restore_remote_branch", {},
         [=](auto& s) { return at(s, {{"remote", "origin"}, {"branch", "gone"}, {"commit", s.main_tip}}); }},
        {"unstage of a folder", "unstage_file", {}, [=](auto& s) { return unstaging(s, "d"); }, named_staged},
    };
    return all;
}

// The parameter is an index into steps(), which makes each row a test of its own that can be run
// and reported alone.
class NothingLost : public ::testing::TestWithParam<std::size_t> {};

TEST_P(NothingLost, WhatGitKeepsNowhereIsKeptOrNamed) {
    const Step& step = steps().at(GetParam());
    for (std::uint32_t seed = 1; seed <= seeds_per_step; ++seed) {
        // Gives each pair of seed and row its own number as long as there are fewer than 7919
        // rows: seed 2 of row 3 is 2 * 7919 + 3 = 15841. The numbers are fixed, so a failure comes
        // back on the next run.
        RandomRepositoryShape shape(seed * 7919 + static_cast<std::uint32_t>(GetParam()), step.needs);
        // Must come before both Before and the inventory: Before is read from these arguments, and
        // whatever the listings called here do is kept out of the measured span.
        Json args = step.args(shape);
        Before before;
        before.repo = shape.repo.path();
        before.tracked = listed(shape.repo, {"ls-files", "-z"});
        // Neither list is enough alone: a newly added file is in the index but not in HEAD, and a
        // file staged for deletion is in HEAD but not in the index.
        before.tracked.merge(listed(shape.repo, {"ls-tree", "-r", "-z", "--name-only", "HEAD"}));
        if (args.contains("filePath")) before.named.insert(args["filePath"].get<std::string>());
        if (args.contains("filePaths"))
            for (const auto& path : args["filePaths"]) before.named.insert(path.get<std::string>());
        if (args.contains("dropping"))
            for (const auto& path : args["dropping"]) before.named.insert(path.get<std::string>());
        // The same list also went into named, where a folder covers what is below it; dropped is
        // kept apart for the callbacks that want the exact path.
        if (args.contains("dropping")) before.dropped = args["dropping"].get<std::vector<std::string>>();
        const ContentOutsideGit kept_nowhere = content_outside_git(shape.repo.path());

        // A refusal is a valid outcome here, so the reply is kept and not required to succeed.
        CommandReply reply = call_command(step.command, args);

        // Taken after a refusal too, since a command that stops halfway may already have changed
        // something.
        const ContentOutsideGit now = content_outside_git(shape.repo.path());
        for (const auto& piece : lost_between(kept_nowhere, now)) {
            if (step.consented(piece, before)) continue;
            // Only a failed reply can excuse a piece this way, and its text must contain the full
            // path; a command that succeeds needs the row's consent.
            if (!reply.ok && reply.error().find(piece.path) != std::string::npos) continue;
            // Does not end the test, so the other lost pieces and the remaining seeds are reported
            // as well.
            ADD_FAILURE() << step.name << " lost " << piece.place << " " << piece.path << " (" << piece.mode << " "
                          << piece.blob << ")\nshape:\n" << shape.described << "reply: " << reply;
        }
    }
}

// The writing commands that change no file, index entry, ref or stash: each says why.
const std::map<std::string, std::string, std::less<>> writes_no_content{
    {"lfs_locks", "lists the LFS server's locks"},
    {"lfs_lock", "takes a lock on the LFS server; no file changes"},
    {"lfs_unlock", "gives a lock on the LFS server back; no file changes"},
};

// Every command the command tables mark as writing is run above over the shapes, or says
// here why it cannot lose content: a new writing command fails until it is one or the other.
TEST(NothingLostCoverage, EveryWritingCommandOfTheTablesIsRun) {
    std::set<std::string, std::less<>> run;
    for (const Step& step : steps()) run.insert(step.command);
    std::set<std::string, std::less<>> writing;
    // Each entry of the folder is parsed as JSON and a parse error fails the test, so the folder
    // has to hold command tables alone.
    for (const auto& table : std::filesystem::directory_iterator(std::filesystem::path(QUORVANE_SOURCE_DIR) / "src/lib/command_table")) {
        std::ifstream in(table.path());
        const auto parsed = nlohmann::json::parse(in);
        // A command without a "writing" key counts as one that only reads and is not asked for
        // below.
        for (const auto& section : parsed["sections"])
            for (const auto& command : section["commands"])
                if (command.value("writing", false)) writing.insert(command["name"].get<std::string>());
    }
    // Guards the loops below, which would pass with nothing to check if the tables moved or their
    // keys were renamed and the set came out empty.
    EXPECT_GT(writing.size(), 40u);
    for (const std::string& name : writing)
        EXPECT_TRUE(run.contains(name) || writes_no_content.contains(name)) << name << " writes and is in no step of the loss check";
    // The other direction: an exemption whose command was removed or is no longer marked as
    // writing fails, so the list cannot go stale.
    for (const auto& [name, why] : writes_no_content) EXPECT_TRUE(writing.contains(name)) << name << " is no writing command";
}

// The end of the range is exclusive, so the indices run from 0 to the last row and a new row
// becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(EveryStep, NothingLost, ::testing::Range<std::size_t>(0, steps().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name;
                             // gtest takes only letters, digits and underscores in a name:
                             // "cherry-pick abort" becomes "cherry_pick_abort". The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (char c : std::string(steps().at(info.param).name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace quorvane::testing
