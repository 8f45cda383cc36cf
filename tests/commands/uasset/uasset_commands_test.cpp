/*
 * Sends the asset commands through the dispatcher against a temporary repository and compares
 * their JSON replies or error texts. The packages are built in memory and written as a main file
 * with its companions. The fixture leaves two commits and a further uncommitted edit, so its tests
 * start from three different states of one asset and then move, replace or remove files on top of
 * them. The parser of history lines is tested directly, without a repository.
 */
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands/uasset/uasset_commands.hpp"
#include "lib/command_table.hpp"
#include "support/dispatch_call.hpp"
#include "support/folder_swapper.hpp"
#include "support/git_fixture.hpp"
#include "uasset/package_writer.hpp"

namespace quorvane::commands {
namespace {

using lib::Json;
using quorvane::testing::call;
using quorvane::testing::TempRepo;
using uasset::testing::Bytes;
using uasset::testing::make_writer;
using uasset::testing::Type;

// Copies by range, so zero bytes inside a package are kept.
std::string as_text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A Blueprint-like asset whose second export keeps its data in the .uexp.
uasset::testing::BuiltPackage asset(std::int32_t health, const std::string& label, bool armor = false) {
    // Health and Label are written every time and Armor only on request, so two calls can differ
    // by a changed value, an added property or both.
    auto w = make_writer();
    auto main = w.payload();
    Bytes v;
    v.i32(health);
    main.prop("Health", Type{"IntProperty"}, v);
    // A bool carries its value in the last field of its type, so its data is empty.
    if (armor) main.prop("Armor", Type{"BoolProperty", "", "", "", "", "", "", true}, Bytes{});
    Bytes s;
    s.fstring(label);
    main.prop("Label", Type{"StrProperty"}, s).none();
    w.add_export("Blueprint", "BP_Hero", main);
    // The second export ends its property list at once. It has no values to compare, but it still
    // counts as an export and appears in a diff when the whole asset is added.
    auto extra = w.payload();
    extra.none();
    w.add_export("BlueprintGeneratedClass", "BP_Hero_C", extra);
    // Asks for a separate .uexp, which the tests can then remove or replace apart from the main
    // file.
    return w.build(true);
}

// Returns a pointer into the reply's own "changes" array, or nullptr when no entry has that path.
// The reply must outlive the pointer, so callers keep it in a variable.
const Json* change_at(const Json& diff, const std::string& path) {
    for (const auto& c : diff["changes"])
        if (c["path"] == path) return &c;
    return nullptr;
}

// States of the asset after SetUp: the first commit has Health 100, Label "one", no Armor and 6
// bytes of bulk data; the second has Health 150 and Armor; the working tree has Health 200, Label
// "two", Armor and 14 bytes of bulk data. The numbers expected in the tests follow from these.
class UassetCommands : public ::testing::Test {
protected:
    TempRepo repo{"assets"};
    std::string first, second;

    // Writes all three files together, so that the main file never sits beside the export data of
    // another build.
    void write_asset(const uasset::testing::BuiltPackage& built, const std::string& bulk) {
        repo.write("Content/BP_Hero.uasset", as_text(built.main));
        repo.write("Content/BP_Hero.uexp", as_text(built.uexp));
        repo.write("Content/BP_Hero.ubulk", bulk);
    }
    // The last write stays uncommitted on purpose: tests that give no revisions compare it with
    // the second commit. A test that needs the working tree equal to HEAD has to check the files
    // out first.
    void SetUp() override {
        write_asset(asset(100, "one"), "bulk-1");
        first = repo.commit("Add hero");
        write_asset(asset(150, "one", true), "bulk-1");
        second = repo.commit("Tune hero health");
        write_asset(asset(200, "two", true), "bulk-2 changed");
    }
    // Entries in extra replace defaults of the same name, so a test can override filePath or even
    // repoPath and list just what differs.
    Json args(Json extra = Json::object()) {
        Json a{{"repoPath", repo.path()}, {"filePath", "Content/BP_Hero.uasset"}};
        for (auto& [k, v] : extra.items()) a[k] = v;
        return a;
    }
};

TEST_F(UassetCommands, DiffsTwoRevisionsAndTheWorkingTree) {
    auto revisions = call("uasset_diff", args({{"oldRev", first}, {"newRev", second}}));
    ASSERT_TRUE(revisions.ok) << revisions.value;
    const Json& d = revisions.value;
    EXPECT_EQ(d["assetClass"], "Blueprint");
    ASSERT_NE(change_at(d, "BP_Hero(Blueprint)/Health"), nullptr);
    EXPECT_EQ(*change_at(d, "BP_Hero(Blueprint)/Health"),
              (Json{{"path", "BP_Hero(Blueprint)/Health"}, {"kind", "changed"}, {"old", "100"}, {"new", "150"}}));
    EXPECT_EQ(*change_at(d, "BP_Hero(Blueprint)/Armor"),
              (Json{{"path", "BP_Hero(Blueprint)/Armor"}, {"kind", "added"}, {"new", "true"}}));
    // Label and bulk data are the same in both commits, which leaves the Health change and the
    // added Armor.
    EXPECT_EQ(d["changes"].size(), 2u);
    // One of the two exports counts; the other is the one that the summary test finds noted as
    // script data.
    EXPECT_EQ(d["exportsSummary"]["oldParsedClean"], 1);
    EXPECT_EQ(d["unparsedNotes"], Json::array());

    // HEAD against the working tree: the property, the string and the bulk data.
    auto worktree = call("uasset_diff", args({{"oldRev", nullptr}, {"newRev", nullptr}, {"includeEditorInternal", nullptr}}));
    ASSERT_TRUE(worktree.ok) << worktree.value;
    EXPECT_EQ((*change_at(worktree.value, "BP_Hero(Blueprint)/Health"))["new"], "200");
    EXPECT_EQ((*change_at(worktree.value, "BP_Hero(Blueprint)/Label"))["new"], "\"two\"");
    ASSERT_NE(change_at(worktree.value, "BulkData(.ubulk)"), nullptr);
    // Bulk data is reported by size: "bulk-1" has 6 bytes and "bulk-2 changed" has 14.
    EXPECT_EQ(*change_at(worktree.value, "BulkData(.ubulk)"),
              (Json{{"path", "BulkData(.ubulk)"}, {"kind", "payloadChanged"}, {"old", "payload 6 bytes"},
                    {"new", "payload 14 bytes"}}));
    // Health and Label are the two changed values. Armor is true on both sides, and the bulk data
    // is counted apart as payloadChanged.
    EXPECT_EQ(worktree.value["stats"]["changed"], 2);
    EXPECT_EQ(worktree.value["stats"]["payloadChanged"], 1);
}

// The working-tree side is reached from the repository's folder without
// following a link: a folder swapped for one, whenever the swap falls, gives
// none of the files the link leads to.
TEST_F(UassetCommands, TheWorkingTreeSideNeverComesThroughAFolderSwappedForALink) {
    // Each outside file carries a mark of its own: 777 and "theirs-marker" in the export data, 77
    // bytes of bulk data. If one of them is read through the link, its mark shows in the reply.
    TempRepo outside{"outside", false};
    const auto theirs = asset(777, "theirs-marker", true);
    outside.write("BP_Hero.uasset", as_text(theirs.main));
    outside.write("BP_Hero.uexp", as_text(theirs.uexp));
    outside.write("BP_Hero.ubulk", std::string(77, 'x'));
    for (const char* command : {"uasset_summary", "uasset_diff"}) {
        int read_through = 0;
        {
            // The inner block ends the swapper's lifetime before the settled call below, which
            // expects the repository's own folder to be in place again.
            quorvane::testing::FolderSwapper swapper(repo.file("Content"), outside.path());
            // When the swap falls is a matter of chance, hence many attempts. A reply may fail or
            // succeed while the folder is changing; what counts is whether it holds outside
            // content.
            for (int i = 0; i < 40; ++i) {
                const std::string reply = call(command, args()).value.dump();
                if (reply.find("marker") != std::string::npos || reply.find("777") != std::string::npos ||
                    reply.find("77 bytes") != std::string::npos)
                    ++read_through;
            }
        }
        EXPECT_EQ(read_through, 0) << command;
        // Shows that the command still works once the folder is at rest: "two" is the label in the
        // working tree.
        auto settled = call(command, args());
        ASSERT_TRUE(settled.ok) << command << ": " << settled.value;
        EXPECT_NE(settled.value.dump().find("two"), std::string::npos) << command;
    }
    // With the link left in place there is no timing involved, so one exact refusal can be
    // expected.
    std::filesystem::rename(repo.file("Content"), repo.file("Content.kept"));
    std::filesystem::create_symlink(outside.path(), repo.file("Content"));
    EXPECT_EQ(call("uasset_summary", args()).value, "Path escapes the repository");
}

TEST_F(UassetCommands, SummaryAndHistory) {
    auto summary = call("uasset_summary", args({{"rev", first}}));
    ASSERT_TRUE(summary.ok) << summary.value;
    EXPECT_EQ(summary.value["assetClass"], "Blueprint");
    EXPECT_EQ(summary.value["format"], (Json{{"legacyFileVersion", -7}, {"fileVersionUe4", 522}, {"fileVersionUe5", 0}}));
    EXPECT_EQ(summary.value["exportCount"], 2);
    // The first commit has Health and Label but no Armor yet.
    EXPECT_EQ(summary.value["propertyCount"], 2);
    EXPECT_EQ(summary.value["properties"][0], (Json{{"path", "BP_Hero(Blueprint)/Health"}, {"value", "100"}}));
    EXPECT_EQ(summary.value["exports"][1]["note"], "script data (not tagged properties)");
    // Collects the keys in the order of the reply, so this pins the order of the fields as well as
    // their names. Adding or moving a field means changing the list.
    std::vector<std::string> keys;
    for (auto& [k, v] : summary.value.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"assetClass", "format", "exportCount", "importCount", "propertyCount",
                                              "exports", "properties", "exportsTruncated", "propertiesTruncated"}));

    auto history = call("get_uasset_file_history", args({{"limit", nullptr}}));
    ASSERT_TRUE(history.ok) << history.value;
    ASSERT_EQ(history.value.size(), 2u);
    // The newest commit comes first.
    EXPECT_EQ(history.value[0]["hash"], second);
    EXPECT_EQ(history.value[0]["subject"], "Tune hero health");
    EXPECT_EQ(history.value[1]["author"], "Test User");
    // The length of the short hash is not fixed, so the full hash is cut to whatever length came
    // back.
    EXPECT_EQ(history.value[0]["shortHash"], second.substr(0, history.value[0]["shortHash"].get<std::string>().size()));
    // Two commits touch the file, yet a limit of 0 gives one entry: the limit is raised to at
    // least one.
    auto one = call("get_uasset_file_history", args({{"limit", 0}}));
    EXPECT_EQ(one.value.size(), 1u);

    // A path is a literal name, never a pattern: "*" names only the file called so.
    repo.write("Content/*.uasset", "star");
    repo.commit("Add a file named with a star");
    auto star = call("get_uasset_file_history", args({{"filePath", "Content/*.uasset"}}));
    ASSERT_TRUE(star.ok) << star.value;
    // Read as a pattern, the path would also match BP_Hero.uasset and bring in the two earlier
    // commits.
    ASSERT_EQ(star.value.size(), 1u);
    EXPECT_EQ(star.value[0]["subject"], "Add a file named with a star");
}

TEST_F(UassetCommands, AddedDeletedAndMissingCompanions) {
    // Git's id for a tree without files. Used as the old side it makes the whole asset count as
    // added.
    const std::string empty_tree = "4b825dc642cb6eb9a060e54bf8d69288fbee4904";
    auto added = call("uasset_diff", args({{"oldRev", empty_tree}, {"newRev", first}}));
    ASSERT_TRUE(added.ok) << added.value;
    EXPECT_FALSE(added.value["exportsSummary"]["oldPresent"]);
    for (const auto& c : added.value["changes"]) EXPECT_EQ(c["kind"], "added") << c;
    EXPECT_NE(change_at(added.value, "BP_Hero_C(BlueprintGeneratedClass)"), nullptr);

    // Just the main file goes; its companions stay on disk. The new side must still count as
    // absent, with every change a removal.
    repo.remove("Content/BP_Hero.uasset");
    auto deleted = call("uasset_diff", args());
    ASSERT_TRUE(deleted.ok) << deleted.value;
    EXPECT_FALSE(deleted.value["exportsSummary"]["newPresent"]);
    EXPECT_EQ(deleted.value["stats"]["removed"], deleted.value["changes"].size());

    // Without its .uexp the export data lies outside the file.
    write_asset(asset(1, "x"), "b");
    repo.remove("Content/BP_Hero.uexp");
    // The main file can still be read, so the summary succeeds and the loss appears as a note on
    // the export.
    auto summary = call("uasset_summary", args());
    ASSERT_TRUE(summary.ok) << summary.value;
    EXPECT_EQ(summary.value["exports"][0]["note"], "export data missing or outside the file");
}

// A commit that moved the asset compares it with its old path, not as a new asset.
TEST_F(UassetCommands, MovedAssetIsComparedWithItsOldPath) {
    // Drops the uncommitted edit from SetUp, so that the commit is a pure move and the diff across
    // it must be empty.
    repo.git({"checkout", "--", "."});
    // git mv does not create the destination folder.
    std::filesystem::create_directories(std::filesystem::path(repo.path()) / "Content/Heroes");
    repo.git({"mv", "Content/BP_Hero.uasset", "Content/Heroes/BP_Hero.uasset"});
    repo.git({"mv", "Content/BP_Hero.uexp", "Content/Heroes/BP_Hero.uexp"});
    repo.git({"mv", "Content/BP_Hero.ubulk", "Content/Heroes/BP_Hero.ubulk"});
    const std::string moved = repo.commit("Move hero");
    // The parent of the moving commit has the asset at its old path alone, so the old side is
    // found only by following the rename.
    auto diff = call("uasset_diff", args({{"filePath", "Content/Heroes/BP_Hero.uasset"},
                                          {"oldRev", moved + "^"},
                                          {"newRev", moved}}));
    ASSERT_TRUE(diff.ok) << diff.value;
    EXPECT_TRUE(diff.value["exportsSummary"]["oldPresent"]);
    EXPECT_TRUE(diff.value["changes"].empty()) << diff.value["changes"];
    // Asked for at its old path, a revision before the move is compared with the file where it
    // went: in the moving commit and in the working tree (an asset window's added column).
    for (const auto& newer : {Json(moved), Json(nullptr)}) {
        auto followed = call("uasset_diff", args({{"filePath", "Content/BP_Hero.uasset"}, {"oldRev", moved + "^"}, {"newRev", newer}}));
        ASSERT_TRUE(followed.ok) << followed.value;
        EXPECT_TRUE(followed.value["exportsSummary"]["newPresent"]) << newer;
        EXPECT_TRUE(followed.value["changes"].empty()) << followed.value["changes"];
        // Looking up the old path alone would find nothing on the newer side and report the whole
        // asset as removed.
        EXPECT_EQ(followed.value["stats"]["removed"], 0) << newer;
    }
}

// A rename staged in the working tree (git mv, then Local Changes) is compared with the
// old path at HEAD, not shown as a new asset.
TEST_F(UassetCommands, RenameInTheWorkingTreeIsComparedWithItsOldPath) {
    // Without this the moved files would hold the uncommitted edit, and the first diff would not
    // be empty.
    repo.git({"checkout", "--", "."});
    repo.git({"mv", "Content/BP_Hero.uasset", "Content/BP_Renamed.uasset"});
    repo.git({"mv", "Content/BP_Hero.uexp", "Content/BP_Renamed.uexp"});
    repo.git({"mv", "Content/BP_Hero.ubulk", "Content/BP_Renamed.ubulk"});
    auto diff = call("uasset_diff", args({{"filePath", "Content/BP_Renamed.uasset"}}));
    ASSERT_TRUE(diff.ok) << diff.value;
    EXPECT_TRUE(diff.value["exportsSummary"]["oldPresent"]);
    EXPECT_TRUE(diff.value["changes"].empty()) << diff.value["changes"];
    // Edited after the move, only the edit shows.
    const auto built = asset(175, "one", true);
    repo.write("Content/BP_Renamed.uasset", as_text(built.main));
    repo.write("Content/BP_Renamed.uexp", as_text(built.uexp));
    auto edited = call("uasset_diff", args({{"filePath", "Content/BP_Renamed.uasset"}}));
    ASSERT_TRUE(edited.ok) << edited.value;
    const Json* health = change_at(edited.value, "BP_Hero(Blueprint)/Health");
    ASSERT_NE(health, nullptr) << edited.value["changes"];
    // 150 is the value committed under the old name, which shows that the old side still follows
    // the rename after the edit.
    EXPECT_EQ((*health)["old"], "150");
    EXPECT_EQ((*health)["new"], "175");
}

// A package of a cooked build that still carries its version numbers is refused as cooked,
// not as a corrupted file.
TEST_F(UassetCommands, CookedPackagesAreReportedPlainly) {
    // The version numbers are filled in, unlike in the test of unversioned packages, so this one
    // must get the message about cooking and not the one about missing versions.
    auto w = make_writer({-7, 518, 0});
    w.packageFlags = 0x80000000u;
    auto p = w.payload();
    p.none();
    w.add_export("Blueprint", "BP_Hero", p);
    repo.write("Content/BP_Hero.uasset", as_text(w.bytes()));
    // This package is written as a single file, so the .uexp from SetUp must not stay beside it.
    repo.remove("Content/BP_Hero.uexp");
    auto diff = call("uasset_diff", args());
    EXPECT_FALSE(diff.ok);
    // No revisions are given, so the working tree is the new side, and the message names that side
    // as the one it cannot read.
    EXPECT_EQ(diff.value,
              "The new version of this asset is a cooked package (as packaged builds save them) and cannot be read: "
              "cooking strips the editor data it is compared by, so only packages saved by the Unreal Editor can be "
              "diffed.");
}

// A pointer file that Git LFS left in place of the package says so.
TEST_F(UassetCommands, LfsPointerIsNamed) {
    repo.write("Content/BP_Hero.uasset",
               "version https://git-lfs.github.com/spec/v1\noid sha256:"
               "4d7a214614ab2935c943f9e0ff69d22eadbb8f32b1258daaa5e2ca24d17e2393\nsize 12345\n");
    auto diff = call("uasset_diff", args());
    ASSERT_FALSE(diff.ok);
    // The message shortens the object id to its first 12 characters.
    EXPECT_EQ(diff.value, "The Git LFS object 4d7a214614ab of this asset is not downloaded here, so there is no package "
                          "to read. Run 'git lfs pull', then open it again.");
}

// Each case overrides the default arguments and expects the whole message. "Gone.UMap" gets as far
// as the file lookup, so the extension check ignores case, while ".uasset.bak" is stopped by it.
TEST_F(UassetCommands, Refusals) {
    struct Case {
        const char* command;
        Json extra;
        std::string message;
    } cases[] = {
        {"uasset_diff", {{"filePath", "Content/BP_Hero.uasset.bak"}}, "Asset diff supports .uasset and .umap files only"},
        {"uasset_summary", {{"filePath", "notes.txt"}}, "Asset summary supports .uasset and .umap files only"},
        {"uasset_diff", {{"filePath", "Content/Gone.UMap"}, {"newRev", "HEAD"}},
         "'Content/Gone.UMap' was not found in the working tree or at revision 'HEAD'"},
        {"uasset_diff", {{"oldRev", "-x"}}, "Invalid revision '-x'"},
        {"uasset_diff", {{"oldRev", "nosuchrev"}}, "Revision 'nosuchrev' was not found in this repository"},
        {"uasset_diff", {{"filePath", "../outside.uasset"}}, "Path traversal ('..') is not allowed"},
        {"uasset_summary", {{"filePath", "Content/Gone.uasset"}}, "File not found: Content/Gone.uasset"},
        {"uasset_summary", {{"filePath", "Content/Gone.uasset"}, {"rev", "HEAD"}},
         "'Content/Gone.uasset' does not exist at revision 'HEAD'"},
        {"get_uasset_file_history", {{"repoPath", "/nonexistent-quorvane-repo"}}, "Not a valid git repository"},
    };
    for (const auto& c : cases) {
        auto reply = call(c.command, args(c.extra));
        EXPECT_FALSE(reply.ok) << c.message;
        EXPECT_EQ(reply.value, c.message);
    }
    // The extension is accepted, so the failure comes from the content.
    repo.write("Content/Broken.uasset", "not a package at all");
    auto broken = call("uasset_summary", args({{"filePath", "Content/Broken.uasset"}}));
    EXPECT_EQ(broken.value,
              "Could not parse the requested version of this asset: not a .uasset package (bad magic). The file may be "
              "corrupted or saved by an unsupported engine version.");
}

// A cooked build saves packages without version numbers; the user is told so instead of
// being shown an empty diff.
TEST_F(UassetCommands, UnversionedPackagesAreReportedPlainly) {
    // The zeros leave the package without engine versions. Its property is otherwise written as
    // usual, so an empty diff here would hide real content.
    auto w = make_writer({-7, 0, 0});
    auto p = w.payload();
    Bytes v;
    v.i32(1);
    p.prop("Health", Type{"IntProperty"}, v).none();
    w.add_export("Blueprint", "BP_Hero", p);
    repo.write("Content/BP_Hero.uasset", as_text(w.bytes()));
    repo.remove("Content/BP_Hero.uexp");
    // The part both messages share. A summary speaks of the "requested" version and a diff of the
    // "new" one, as the package is in the working tree.
    const std::string note =
        "version of this asset is an unversioned package (as cooked builds save them) and cannot be read: only "
        "packages saved by the Unreal Editor carry the version numbers its layout depends on.";
    auto summary = call("uasset_summary", args());
    EXPECT_FALSE(summary.ok);
    EXPECT_EQ(summary.value, "The requested " + note);
    auto diff = call("uasset_diff", args());
    EXPECT_FALSE(diff.ok);
    EXPECT_EQ(diff.value, "The new " + note);
}

TEST_F(UassetCommands, SizeLimitIsCheckedBeforeReading) {
    // Creates an empty file and then extends it, because resize_file needs an existing one. Where
    // the file system supports sparse files, half a gigabyte takes almost no disk space.
    auto sparse = [&](const std::string& relative, std::uintmax_t size) {
        std::ofstream(repo.file(relative)).close();
        std::filesystem::resize_file(repo.file(relative), size);
    };
    // One byte over 512 * 1024 * 1024 = 536,870,912. The message still shows 512 MB for the file,
    // since the extra byte is lost in rounding.
    sparse("Content/Big.uasset", 536'870'913);
    auto big = call("uasset_summary", args({{"filePath", "Content/Big.uasset"}}));
    EXPECT_EQ(big.value, "'Content/Big.uasset' is too large to diff (512 MB, max 512 MB)");
    // A file of exactly the limit passes the size check and fails later, in the parser, because it
    // holds nothing but zero bytes.
    sparse("Content/Big.uasset", 536'870'912);
    auto exact = call("uasset_summary", args({{"filePath", "Content/Big.uasset"}}));
    EXPECT_EQ(exact.value,
              "Could not parse the requested version of this asset: not a .uasset package (bad magic). The file may be "
              "corrupted or saved by an unsupported engine version.");
    // Removed before the commit below, which is meant for the small pointer file.
    repo.remove("Content/Big.uasset");

    // A Git LFS pointer whose object is larger than the limit is refused before git
    // is asked for its content.
    repo.write("Content/Lfs.uasset",
               "version https://git-lfs.github.com/spec/v1\n"
               "oid sha256:4d7a214614ab2935c943f9e0ff69d22eadbb8f32b1258daaa5e2ca24d17e2393\n"
               "size 600000000\n");
    repo.commit("Add a pointer");
    // The pointer itself is tiny, so the limit is applied to the size it declares: 600,000,000 is
    // more than 536,870,912. It is committed first because the message names the side at HEAD.
    auto pointer = call("uasset_diff", args({{"filePath", "Content/Lfs.uasset"}}));
    EXPECT_EQ(pointer.value, "'Content/Lfs.uasset' at 'HEAD' is too large to diff (max 512 MB)");
}

}  // namespace
}  // namespace quorvane::commands

namespace quorvane::commands {
namespace {

// A pipe in a package's place must answer at once, never wait for a writer.
TEST_F(UassetCommands, PipesInTheWorkingTreeAreRefusedWithoutWaiting) {
    // The existing file has to go first, as mkfifo fails when the path is already taken.
    auto pipe_at = [&](const std::string& relative) {
        repo.remove(relative);
        ASSERT_EQ(::mkfifo(repo.file(relative).c_str(), 0600), 0);
    };
    pipe_at("Content/BP_Hero.ubulk");
    // A pipe in place of the bulk data does not fail the diff, since the package itself can still
    // be read. In place of the main file, below, it is an error.
    auto bulk = call("uasset_diff", args());
    ASSERT_TRUE(bulk.ok) << bulk.value;
    pipe_at("Content/BP_Hero.uasset");
    auto main = call("uasset_summary", args());
    EXPECT_FALSE(main.ok);
    EXPECT_EQ(main.value, "Failed to read 'Content/BP_Hero.uasset': it is not a regular file");
}

TEST(UassetHistoryLine, FieldsSplitAtNul) {
    using namespace std::string_literals;
    // The literal is split after the third NUL because "\0" followed by the digits of the year
    // would be read as one longer octal escape. The s suffix keeps the NULs, where a plain C
    // string would end at the first.
    auto four = git::parse_file_history_line("abc\0ab\0Ann\0" "2024-01-01T00:00:00+00:00"s);
    ASSERT_TRUE(four);
    // Four fields are enough; a missing subject becomes an empty one.
    EXPECT_EQ(four->subject, "");
    EXPECT_FALSE(git::parse_file_history_line("abc\0ab\0Ann"s));
    // Refused although all five fields are there: the hash is blank once its spaces are trimmed.
    EXPECT_FALSE(git::parse_file_history_line("  \0ab\0Ann\0d\0s"s));
    // The hash is trimmed, and splitting stops after the fourth NUL, so a further NUL stays part
    // of the subject.
    auto nul_subject = git::parse_file_history_line(" abc \0ab\0Ann\0d\0one\0two"s);
    ASSERT_TRUE(nul_subject);
    EXPECT_EQ(nul_subject->hash, "abc");
    EXPECT_EQ(nul_subject->subject, "one\0two"s);
}

}  // namespace
}  // namespace quorvane::commands
