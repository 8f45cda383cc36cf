// A file a side renamed, in a merge, cherry-pick, revert, rebase or stash apply that stopped on
// conflicts, is one conflict row naming where each side put it; settling that row
// settles every path of the rename at once, and keeps what the user chose whole.
// The shapes are every pair of what two sides can do to one file, at least one of
// them renaming it, run through each operation; the expected rows follow from the
// shape, not from git's answer.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

enum class Operation { merge, cherry_pick, revert, rebase, stash_apply };

// What one side does to the base's a.txt; `to` is the rename's target.
struct SideAct {
    enum Kind { modify, remove, rename, rename_modify } kind;
    std::string to = {};
    bool renames() const { return kind == rename || kind == rename_modify; }
    bool modifies() const { return kind == modify || kind == rename_modify; }
    std::optional<std::string> path() const {
        if (kind == remove) return std::nullopt;
        return renames() ? to : std::string("a.txt");
    }
};

struct Shape {
    SideAct ours;
    SideAct theirs;
    // Ours also adds a file of its own where theirs renames a.txt to.
    bool ours_adds_at_theirs_target = false;
};

std::string lines(int from, int to, const std::string& fifth = {}) {
    std::string text;
    for (int i = from; i <= to; ++i) text += (i == from + 4 && !fifth.empty() ? fifth : std::to_string(i)) + "\n";
    return text;
}

void apply(const TempRepo& repo, const SideAct& act, const std::string& side) {
    if (act.kind == SideAct::remove) return void(repo.git({"rm", "-q", "a.txt"}));
    if (act.renames()) repo.git({"mv", "a.txt", act.to});
    if (act.modifies()) repo.write(act.path().value(), lines(1, 20, side + "5"));
    repo.git({"add", "-A"});
}

// Builds the shape and runs the operation; true when git stopped on conflicts.
bool run_operation(const TempRepo& repo, const Shape& shape, Operation operation) {
    repo.write("a.txt", lines(1, 20));
    repo.write("other.txt", "other\n");
    const std::string base = repo.commit("base");
    auto theirs_commit = [&] {
        apply(repo, shape.theirs, "T");
        return repo.commit("theirs");
    };
    auto ours_commit = [&] {
        apply(repo, shape.ours, "O");
        if (shape.ours_adds_at_theirs_target) {
            repo.write(shape.theirs.to, "a file of ours\n");
            repo.git({"add", "-A"});
        }
        repo.commit("ours");
    };
    if (operation == Operation::revert) {
        // The reverted commit brings the base back over theirs: reverting it compares
        // the base (the commit) with theirs (its parent).
        theirs_commit();
        repo.git({"read-tree", "-u", "--reset", base});
        const std::string restoring = repo.commit("restore");
        ours_commit();
        return repo.try_git({"revert", "--no-edit", restoring}).exit_code != 0;
    }
    if (operation == Operation::stash_apply) {
        // Theirs is a stash made on the base, applied by the program (the apply it knows it ran) onto ours.
        apply(repo, shape.theirs, "T");
        repo.git({"stash", "push", "-q"});
        ours_commit();
        const Json args{{"path", repo.path()}, {"index", 0}, {"expectedHash", repo.rev("stash@{0}")}};
        return !call_command("apply_stash", args).ok;
    }
    repo.branch("topic");
    repo.checkout("topic");
    theirs_commit();
    repo.checkout("main");
    ours_commit();
    switch (operation) {
        case Operation::merge: return repo.try_git({"merge", "--no-edit", "topic"}).exit_code != 0;
        case Operation::cherry_pick: return repo.try_git({"cherry-pick", "topic"}).exit_code != 0;
        default: repo.checkout("topic"); return repo.try_git({"rebase", "main"}).exit_code != 0;
    }
}

Json expected_rename(const std::string& from, const std::optional<std::string>& ours, const std::optional<std::string>& theirs) {
    return Json{{"from", from}, {"ours", ours ? Json(*ours) : Json(nullptr)}, {"theirs", theirs ? Json(*theirs) : Json(nullptr)}};
}

// The one conflicted row among `paths`, after checking that nothing else of them is listed.
Json row_among(const Json& status, const std::set<std::string>& paths) {
    Json row;
    int rows = 0;
    for (const Json& entry : status["conflicted"])
        if (paths.count(entry["path"].get<std::string>()) != 0) row = entry, ++rows;
    for (const Json& entry : status["staged"]) EXPECT_EQ(paths.count(entry["path"].get<std::string>()), 0u) << entry;
    EXPECT_EQ(rows, 1) << status;
    return row;
}

// Whether `path` is in the index (stage 0) and the working tree with `content`, or in neither.
void expect_settled(const TempRepo& repo, const std::string& path, const std::optional<std::string>& content) {
    const std::string staged = repo.git({"ls-files", "-s", "--", path});
    if (!content) {
        EXPECT_EQ(staged, "") << path;
        EXPECT_FALSE(std::filesystem::exists(repo.file(path))) << path;
        return;
    }
    EXPECT_NE(staged.find(" 0\t"), std::string::npos) << path << ": " << staged;
    EXPECT_EQ(repo.git({"show", ":" + path}), *content) << path;
    EXPECT_EQ(repo.read(path), *content) << path;
}

std::optional<std::string> content_at(const TempRepo& repo, const std::string& commit, const std::string& path) {
    if (repo.try_git({"cat-file", "-e", commit + ":" + path}).exit_code != 0) return std::nullopt;
    return repo.git({"show", commit + ":" + path});
}

std::string theirs_commit_of(const TempRepo& repo, Operation operation) {
    switch (operation) {
        case Operation::merge: return repo.rev("MERGE_HEAD");
        case Operation::cherry_pick: return repo.rev("CHERRY_PICK_HEAD");
        case Operation::revert: return repo.rev("REVERT_HEAD^");
        case Operation::rebase: return repo.rev("REBASE_HEAD");
        case Operation::stash_apply: return repo.rev("stash@{0}");
    }
    return {};
}

// Settles the row one way and checks every path of the group.
void settle_and_check(const TempRepo& repo, Operation operation, const std::string& row, const std::set<std::string>& paths,
                      const std::string& settlement) {
    std::map<std::string, std::optional<std::string>> expected;
    const std::string side = settlement == "ours" ? repo.rev("HEAD") : settlement == "theirs" ? theirs_commit_of(repo, operation) : "";
    for (const std::string& path : paths)
        expected[path] = side.empty() ? (std::filesystem::exists(repo.file(path)) ? std::optional(repo.read(path)) : std::nullopt)
                                      : content_at(repo, side, path);
    call_ok("settle_conflict_rename", Json{{"path", repo.path()}, {"filePath", row}, {"settlement", settlement}});
    for (const auto& [path, content] : expected) expect_settled(repo, path, content);
    EXPECT_EQ(repo.git({"ls-files", "-u"}), "");
    EXPECT_TRUE(call_ok("get_working_dir_status", Json{{"path", repo.path()}})["conflicted"].empty());
}

std::vector<Shape> every_shape() {
    const std::vector<SideAct> ours{{SideAct::modify}, {SideAct::remove}, {SideAct::rename, "o.txt"},
                                    {SideAct::rename_modify, "o.txt"}, {SideAct::rename_modify, "n.txt"}};
    const std::vector<SideAct> theirs{{SideAct::modify}, {SideAct::remove}, {SideAct::rename, "t.txt"},
                                      {SideAct::rename_modify, "t.txt"}, {SideAct::rename_modify, "n.txt"}};
    std::vector<Shape> shapes;
    for (const SideAct& o : ours)
        for (const SideAct& t : theirs)
            if (o.renames() || t.renames()) shapes.push_back({o, t});
    shapes.push_back({{SideAct::modify}, {SideAct::rename, "t.txt"}, true});  // rename/add
    return shapes;
}

TEST(ConflictRenames, EveryRenameShapeIsOneRowAndItsSettlementKeepsTheChosenSides) {
    const char* operations[] = {"merge", "cherry-pick", "revert", "rebase", "stash apply"};
    const char* settlements[] = {"ours", "theirs", "both"};
    int conflicting = 0;
    int round = 0;
    const auto shapes = every_shape();
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        const Shape& shape = shapes[s];
        for (int op = 0; op < 5; ++op) {
            const auto operation = static_cast<Operation>(op);
            TempRepo repo;
            SCOPED_TRACE(::testing::Message() << "shape " << s << " (ours " << shape.ours.kind << shape.ours.to << ", theirs "
                                              << shape.theirs.kind << shape.theirs.to << ") in a " << operations[op]);
            if (!run_operation(repo, shape, operation)) continue;
            ++conflicting;
            std::set<std::string> paths{"a.txt"};
            for (const auto& path : {shape.ours.path(), shape.theirs.path()})
                if (path) paths.insert(*path);
            const Json row = row_among(call_ok("get_working_dir_status", Json{{"path", repo.path()}}), paths);
            ASSERT_TRUE(row.contains("renames")) << row;
            EXPECT_EQ(row["renames"], Json::array({expected_rename("a.txt", shape.ours.path(), shape.theirs.path())}));
            settle_and_check(repo, operation, row["path"], paths, settlements[round++ % 3]);
        }
    }
    EXPECT_GT(conflicting, 50);
}

TEST(ConflictRenames, TwoFilesRenamedToOneNameAreOneRow) {
    TempRepo repo;
    repo.write("a.txt", lines(1, 20));
    repo.write("b.txt", lines(100, 120));
    repo.commit("base");
    repo.branch("topic");
    repo.checkout("topic");
    repo.git({"mv", "b.txt", "c.txt"});
    repo.commit("theirs");
    repo.checkout("main");
    repo.git({"mv", "a.txt", "c.txt"});
    repo.commit("ours");
    ASSERT_NE(repo.try_git({"merge", "topic"}).exit_code, 0);
    const std::set<std::string> paths{"a.txt", "b.txt", "c.txt"};
    const Json row = row_among(call_ok("get_working_dir_status", Json{{"path", repo.path()}}), paths);
    EXPECT_EQ(row["path"], "c.txt");
    EXPECT_EQ(row["renames"], Json::array({expected_rename("a.txt", "c.txt", "a.txt"), expected_rename("b.txt", "b.txt", "c.txt")}));
    settle_and_check(repo, Operation::merge, "c.txt", paths, "ours");
}

TEST(ConflictRenames, ASideIsNotWrittenOverAFileGitDoesNotTrack) {
    TempRepo repo;
    // Ours renamed a.txt away, theirs changed it: taking theirs writes a.txt again, where a new file stands.
    ASSERT_TRUE(run_operation(repo, {{SideAct::rename_modify, "o.txt"}, {SideAct::modify}}, Operation::merge));
    repo.write("a.txt", "written since\n");
    const Json args{{"path", repo.path()}, {"filePath", "o.txt"}, {"settlement", "theirs"}};
    EXPECT_EQ(call_error("settle_conflict_rename", args),
              "Nothing was changed: taking that side writes a.txt, where a file git does not track stands. Move it away, then "
              "take the side.");
    EXPECT_EQ(repo.read("a.txt"), "written since\n");
    EXPECT_NE(repo.git({"ls-files", "-u"}), "");
    EXPECT_NE(call_error("settle_conflict_rename", Json{{"path", repo.path()}, {"filePath", "other.txt"}, {"settlement", "ours"}}), "");
}

}  // namespace
}  // namespace quorvane::testing
