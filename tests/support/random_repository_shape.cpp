/*
 * Builds a git repository whose history, stash, stopped operation and uncommitted changes all
 * follow from one seed. The constructor works in a fixed order: a history where main and other
 * diverge, then the optional stash, then the optional operation left on its conflict, then edits
 * to the working tree. The choices are appended to described as they are made, and changed
 * collects tracked paths that the last phase touches. Draws from random_ are consumed in sequence,
 * so adding, dropping or moving one alters the later choices of the same seed; added_ is a
 * separate stream that leaves them alone.
 */
#include "support/random_repository_shape.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

std::string lines(const std::string& tag, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += tag + " line " + std::to_string(i) + "\n";
    return text;
}

// Touches the three execute bits alone; the read and write permissions stay as they are.
void make_executable(const fs::path& file, bool executable) {
    fs::permissions(file, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    executable ? fs::perm_options::add : fs::perm_options::remove);
}

}  // namespace

// The upper bound is size() - 1, which wraps around for an empty list, and at() then throws. The
// result refers into the caller's list and lives no longer than it.
const std::string& RandomRepositoryShape::pick(const std::vector<std::string>& from) {
    return from.at(std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random_));
}

// Draws 0 to 99, so 0 never holds and 100 always does. Even those calls use up a draw and shift
// what follows.
bool RandomRepositoryShape::chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random_) < percent; }

RandomRepositoryShape::RandomRepositoryShape(std::uint32_t seed, ShapeNeeds needs) : random_(seed), added_(seed ^ 0x5bd1e995u) {
    note("seed " + std::to_string(seed));
    const bool submodule = chance(40);
    const bool lfs = chance(40);
    build_history(submodule, lfs, needs.stopped());
    // The stash has to come before the stopping operation, since git refuses to stash while the
    // index holds unmerged entries. With -u it takes stashed.txt along too.
    if (needs.stash) {
        note("a stash of a partly staged edit and an untracked file");
        repo.write("b.txt", lines("stashed staged b", 6));
        repo.git({"add", "b.txt"});
        repo.write("b.txt", lines("stashed working b", 6));
        repo.write("stashed.txt", "only in the stash\n");
        repo.git({"stash", "push", "-q", "-u", "-m", "saved"});
    }
    // The operation stopped and nothing of the user's changed since: what is not in git is git's own conflict.
    const bool as_git_stopped = needs.stopped() && std::uniform_int_distribution<int>(0, 99)(added_) < 30;
    if (needs.stopped()) {
        // Merge is the default, and each later flag that is set replaces the choice before it:
        // with both stopped_rebase and stopped_am, am is what runs.
        std::vector<std::string> stopping{"merge", "other"};
        if (needs.stopped_rebase) stopping = {"rebase", "other"};
        if (needs.stopped_cherry_pick) stopping = {"cherry-pick", other_first};
        if (needs.stopped_revert) stopping = {"revert", "--no-edit", other_first};
        if (needs.stopped_am) {
            const fs::path patch = make_temp_dir("patch") / "other.patch";
            // The stream is a temporary, closed at the end of this statement, so the patch is
            // completely written before git am reads it.
            std::ofstream(patch, std::ios::binary) << repo.git({"format-patch", "-1", "--stdout", other_first});
            stopping = {"am", "-3", patch.string()};
        }
        note(stopping[0] + " of other stopped on a.txt");
        // Git exits with a failure when it stops on a conflict, which is the wanted outcome here.
        repo.try_git(stopping);
        // chance comes first so that its draw is taken from random_ whether or not as_git_stopped
        // is set.
        if (chance(60) && !as_git_stopped) {
            note("a.txt resolved by hand" + std::string(chance(50) ? " and staged" : ""));
            repo.write("a.txt", lines("resolved a", 8));
            // Reads the second draw back from the note just made: "a.txt resolved by hand and
            // staged" ends in "staged" and its newline, "a.txt resolved by hand" does not.
            // Rewording that note changes what is staged.
            if (described.ends_with("staged\n")) repo.git({"add", "a.txt"});
        }
    }
    if (as_git_stopped) {
        note("nothing changed since it stopped");
        return;
    }
    change_working_tree(submodule, lfs);
}

// With conflict set, main and other are sure to rewrite the same line of a.txt, which is what
// stops the operation later. Ends with main checked out.
void RandomRepositoryShape::build_history(bool submodule, bool lfs, bool conflict) {
    repo.write(".gitignore", "*.env\nbuild/\n");
    repo.write("a.txt", lines("a", 8));
    repo.write("b.txt", lines("b", 6));
    repo.write("tool.sh", "#!/bin/sh\necho tool\n");
    make_executable(repo.file("tool.sh"), true);
    repo.write("d/one.txt", lines("one", 3));
    repo.write("d/two.txt", lines("two", 3));
    fs::create_symlink("a.txt", repo.file("link"));
    // .gitignore, .gitattributes and the submodule are left out of this list.
    tracked = {"a.txt", "b.txt", "tool.sh", "d/one.txt", "d/two.txt", "link"};
    if (lfs) {
        note("a Git LFS file big.bin");
        // The filter and the attribute must be in place before big.bin is added, otherwise git
        // would store the 3000 bytes themselves instead of an LFS pointer.
        repo.git({"lfs", "install", "--local"});
        repo.write(".gitattributes", "*.bin filter=lfs diff=lfs merge=lfs -text\n");
        repo.write("big.bin", std::string(3000, 'L'));
        tracked.push_back("big.bin");
    }
    if (submodule) {
        note("a submodule sub");
        TempRepo source("subsource");
        source.commit_file("inside.txt", lines("inside", 4), "Sub base");
        // Git by default refuses to clone a submodule over the file protocol, so it is allowed for
        // this one command.
        repo.git({"-c", "protocol.file.allow=always", "submodule", "add", "-q", source.path(), "sub"});
    }
    base = repo.commit("Base");
    repo.tag("v1");

    repo.branch("other");
    repo.checkout("other");
    repo.write("a.txt", lines("a", 1) + "other's second line\n" + lines("a", 8).substr(lines("a", 2).size()));
    repo.write("conf/local.env", "TRACKED_ON_OTHER=1\n");
    repo.git({"add", "-f", "conf/local.env"});
    repo.write("new/x.txt", "added on other\n");
    repo.remove("d/two.txt");
    if (chance(50)) {
        note("other makes b.txt executable");
        make_executable(repo.file("b.txt"), true);
    }
    // This commit alone is what the cherry-pick, revert and am cases use, so the a.txt change must
    // be in it and not in the second one.
    other_first = repo.commit("Other 1");
    repo.write("b.txt", lines("b", 5) + "other's last b line\n");
    other_tip = repo.commit("Other 2");

    repo.checkout("main");
    // The draw comes before the test of conflict, so random_ advances equally for both values.
    if (chance(60) || conflict) {
        note("main changes a.txt's second line too (a conflict with other)");
        repo.write("a.txt", lines("a", 1) + "main's second line\n" + lines("a", 8).substr(lines("a", 2).size()));
    } else {
        repo.write("d/one.txt", lines("one", 3) + "main's one\n");
    }
    main_tip = repo.commit("Main 2");
    repo.make_bare_remote("origin");
    // main follows other on the remote, not its own namesake, so it starts one commit ahead of its
    // upstream and two behind.
    repo.git({"branch", "-q", "--set-upstream-to=origin/other", "main"});
}

void RandomRepositoryShape::change_working_tree(bool submodule, bool lfs) {
    // The draw is always taken, but the note and the change happen only when it succeeds, so
    // described lists just what was done.
    auto maybe = [&](int percent, const std::string& what, auto&& change) {
        if (!chance(percent)) return;
        note(what);
        change();
    };
    // Appends to whatever is on disk, so conflict markers left by a stopped operation survive.
    maybe(50, "a.txt edited", [&] {
        repo.write("a.txt", repo.read("a.txt") + "my own a line\n");
        changed.push_back("a.txt");
    });
    maybe(40, "b.txt partly staged", [&] {
        repo.write("b.txt", lines("staged b", 6));
        repo.git({"add", "b.txt"});
        repo.write("b.txt", lines("staged b", 6) + "and a working line\n");
        changed.push_back("b.txt");
    });
    maybe(30, "a new file staged", [&] {
        repo.write("staged_new.txt", "staged only\n");
        repo.git({"add", "staged_new.txt"});
    });
    maybe(25, "d/one.txt deleted", [&] {
        repo.remove("d/one.txt");
        changed.push_back("d/one.txt");
    });
    maybe(30, "tool.sh loses its executable bit, a.txt gains one", [&] {
        make_executable(repo.file("tool.sh"), false);
        make_executable(repo.file("a.txt"), true);
        changed.push_back("tool.sh");
    });
    maybe(50, "an untracked notes.txt", [&] { repo.write("notes.txt", "my notes\n"); });
    maybe(40, "an ignored secret.env and build/out.o", [&] {
        repo.write("secret.env", "MY_SECRET=42\n");
        repo.write("build/out.o", "built\n");
    });
    // A stopped merge or rebase may have written other's files already: only a free place is taken.
    const int where_other_writes = std::uniform_int_distribution<int>(0, 4)(random_);
    // Both are looked up before any branch below writes, and they tell an unused place from one
    // that the stopped operation filled.
    const bool conf_free = !fs::exists(repo.file("conf")), x_free = !fs::exists(repo.file("new/x.txt"));
    // A draw of 0 leaves other's paths alone, and so does a draw whose place is taken by the wrong
    // kind of entry. The first two cases may overwrite a file already there; the last two need the
    // place to be empty.
    if (where_other_writes == 1 && (conf_free || fs::is_directory(repo.file("conf")))) {
        note("an ignored conf/local.env where other tracks one");
        repo.write("conf/local.env", "MY_LOCAL=1\n");
    } else if (where_other_writes == 2 && (x_free || fs::is_regular_file(repo.file("new/x.txt")))) {
        note("an untracked new/x.txt where other adds one");
        repo.write("new/x.txt", "my x\n");
    } else if (where_other_writes == 3 && conf_free) {
        note("a file conf where other has the folder conf/");
        repo.write("conf", "a file of mine\n");
    } else if (where_other_writes == 4 && x_free) {
        note("a folder new/x.txt/ of untracked files where other adds the file");
        repo.write("new/x.txt/mine.txt", "mine inside\n");
    }
    maybe(20, "the link replaced by a file", [&] {
        // Removes the link itself, not a.txt. Without this step, opening link for writing would
        // follow it and overwrite a.txt.
        fs::remove(repo.file("link"));
        repo.write("link", "a file where the link was\n");
        changed.push_back("link");
    });
    maybe(20, "d/two.txt replaced by a folder of untracked files", [&] {
        repo.remove("d/two.txt");
        repo.write("d/two.txt/kept.txt", "inside the folder\n");
        changed.push_back("d/two.txt");
    });
    if (submodule) {
        TempRepo sub = TempRepo::at(repo.file("sub"));
        maybe(50, "sub: inside.txt edited", [&] { sub.write("inside.txt", lines("edited inside", 4)); });
        maybe(50, "sub: an untracked file inside", [&] { sub.write("mine_inside.txt", "untracked inside\n"); });
        // Moves the submodule's HEAD past the commit recorded in the superproject. Only the new
        // file is added, so an edit to inside.txt stays uncommitted.
        maybe(40, "sub: a commit inside the superproject does not record", [&] {
            sub.write("committed_inside.txt", "committed inside\n");
            sub.git({"add", "committed_inside.txt"});
            sub.git({"commit", "-q", "-m", "Inside"});
        });
    }
    // The index alone holds a version: staged, then the file put back as it was committed.
    const bool two_untouched = std::find(changed.begin(), changed.end(), "d/two.txt") == changed.end();
    if (two_untouched && std::uniform_int_distribution<int>(0, 99)(added_) < 30) {
        note("d/two.txt staged, then put back as committed");
        const std::string committed = repo.read("d/two.txt");
        repo.write("d/two.txt", lines("staged two", 4));
        repo.git({"add", "d/two.txt"});
        repo.write("d/two.txt", committed);
        changed.push_back("d/two.txt");
    }
    // Lines the index alone holds inside a file: two staged, then one of them edited again on disk.
    const bool b_untouched = std::find(changed.begin(), changed.end(), "b.txt") == changed.end();
    if (b_untouched && std::uniform_int_distribution<int>(0, 99)(added_) < 35) {
        note("b.txt's second and last lines staged, the second edited again on disk");
        std::string text = repo.read("b.txt");
        const std::size_t second = text.find('\n') + 1, last = text.rfind('\n', text.size() - 2) + 1;
        const std::string head = text.substr(0, second), middle = text.substr(text.find('\n', second) + 1, last - text.find('\n', second) - 1);
        repo.write("b.txt", head + "staged second b\n" + middle + "staged last b\n");
        repo.git({"add", "b.txt"});
        repo.write("b.txt", head + "working second b\n" + middle + "staged last b\n");
        changed.push_back("b.txt");
    }
    if (lfs) {
        // State 0 leaves big.bin as it is.
        const int state = std::uniform_int_distribution<int>(0, 2)(random_);
        if (state == 1) {
            note("big.bin edited");
            // The length stays 3000, so the size alone does not reveal the edit.
            repo.write("big.bin", std::string(3000, 'M'));
            changed.push_back("big.bin");
        } else if (state == 2) {
            note("big.bin's LFS object is not downloaded");
            // The pointer is computed while big.bin still has its content. Anything printed ahead
            // of "version " is cut off below, because a pointer file must start there. big.bin is
            // not added to changed, as the pointer is what git itself stores for it.
            const std::string pointer = repo.git({"lfs", "pointer", "--file=" + repo.file("big.bin").string()});
            fs::remove_all(repo.file(".git/lfs/objects"));
            repo.write("big.bin", pointer.substr(pointer.find("version ")));
        }
    }
}

}  // namespace quorvane::testing
