// The asset view of a package in conflict compares mine with theirs: the index's
// two sides of the package, and for a companion git merged without a conflict the
// commit each side comes from. Whatever the shape, the comparison is the one
// between the two commits that met, never the working tree (git left mine there)
// against mine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"
#include "uasset/package_writer.hpp"
#include "uasset/unreal_fixtures.hpp"

namespace quorvane::testing {
namespace {

std::string fixture(const std::string& relative) {
    std::ifstream in(uasset::testing::unreal_fixtures_folder() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string as_text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct Sides {
    std::map<std::string, std::optional<std::string>> base, ours, theirs;  // none: the side has no such file
};

// Commits each side's files and merges theirs into mine, which stops on the package.
void merge(const TempRepo& repo, const Sides& sides) {
    auto write = [&](const std::map<std::string, std::optional<std::string>>& files) {
        for (const auto& [path, content] : files) {
            if (content) repo.write(path, *content);
            else if (std::filesystem::exists(repo.file(path))) repo.remove(path);
        }
    };
    write(sides.base);
    repo.commit("base");
    repo.branch("topic");
    repo.checkout("topic");
    write(sides.theirs);
    repo.commit("theirs");
    repo.checkout("main");
    write(sides.ours);
    repo.commit("mine");
    ASSERT_NE(repo.try_git({"merge", "topic"}).exit_code, 0);
}

Json diff(const TempRepo& repo, const std::string& file, Json old_rev, Json new_rev) {
    return call_ok("uasset_diff", Json{{"repoPath", repo.path()}, {"filePath", file}, {"oldRev", old_rev},
                                       {"newRev", new_rev}, {"includeEditorInternal", nullptr}});
}

TEST(AssetConflictSides, RealPackagesCompareMineWithTheirs) {
    REQUIRE_UNREAL_FIXTURES();
    const std::string file = "Content/Hero.uasset";
    struct Case {
        const char* base;
        const char* ours;
        const char* theirs;  // nullptr: theirs deleted it
    };
    const Case cases[] = {
        {"ue4.27/TestActorBP.uasset", "ue5.4/SimpleRefsGraphRef.uasset", "ue5.4/SimpleRefsSoftRef.uasset"},
        {"ue4.27/TestMaterial.uasset", "ue4.15/SimpleRefsGraphRef.uasset", "ue4.18/SimpleRefsGraphRef.uasset"},
        {"ue4.27/TestActorBP.uasset", "ue4.27/TestMaterial.uasset", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ours) + " / " + (c.theirs ? c.theirs : "deleted"));
        TempRepo repo;
        Sides sides;
        sides.base[file] = fixture(c.base);
        sides.ours[file] = fixture(c.ours);
        sides.theirs[file] = c.theirs ? std::optional<std::string>(fixture(c.theirs)) : std::nullopt;
        merge(repo, sides);
        const Json between = diff(repo, file, ":2", ":3");
        EXPECT_EQ(between, diff(repo, file, repo.rev("HEAD"), repo.rev("topic")));
        EXPECT_EQ(between["exportsSummary"]["newPresent"], c.theirs != nullptr);
        if (c.theirs) {
            EXPECT_GT(between["changes"].size(), 0u);
        }
        // What the working tree against HEAD shows: mine against mine.
        EXPECT_EQ(diff(repo, file, nullptr, nullptr)["changes"], Json::array());
    }
}

TEST(AssetConflictSides, ACompanionMergedCleanlyIsEachSidesOwn) {
    auto package = [](std::int32_t health) {
        auto w = uasset::testing::make_writer();
        auto main = w.payload();
        uasset::testing::Bytes v;
        v.i32(health);
        main.prop("Health", uasset::testing::Type{"IntProperty"}, v).none();
        w.add_export("Blueprint", "BP_Hero", main);
        return as_text(w.build(false).main);
    };
    const std::string file = "Content/BP_Hero.uasset", bulk = "Content/BP_Hero.ubulk";
    // Only one side changes the bulk data: git merges it, and each side still has its own.
    for (const bool theirs_changes_bulk : {true, false}) {
        TempRepo repo;
        Sides sides;
        sides.base = {{file, package(100)}, {bulk, "bulk of the base"}};
        sides.ours = {{file, package(150)}};
        sides.theirs = {{file, package(200)}};
        (theirs_changes_bulk ? sides.theirs : sides.ours)[bulk] = "bulk changed on one side";
        merge(repo, sides);
        EXPECT_EQ(repo.git({"ls-files", "-u", "--", bulk}), "");
        const Json between = diff(repo, file, ":2", ":3");
        EXPECT_EQ(between, diff(repo, file, repo.rev("HEAD"), repo.rev("topic")));
        EXPECT_EQ(between["stats"]["payloadChanged"], 1) << between.dump();
    }
}

}  // namespace
}  // namespace quorvane::testing
