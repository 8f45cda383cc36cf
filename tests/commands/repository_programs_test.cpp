// A repository whose own configuration names programs: an fsmonitor hook, a
// clean/smudge filter, Git LFS transfer agents and hooks. Opening and reading it
// through every reading command runs none of them; the writing commands still
// run its hooks and filters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"
#include "support/reading_commands.hpp"

namespace quorvane::testing {
namespace {

using lib::Json;
namespace fs = std::filesystem;

class HostileConfiguration : public ::testing::Test {
protected:
    void SetUp() override {
        fs::path bin = make_temp_dir("stand-ins");
        log = bin / "ran.log";
        // Logs its name and arguments, and passes its input through (a filter must).
        program = bin / "stand-in";
        std::ofstream(program) << "#!/bin/sh\necho \"$*\" >> '" << log.string() << "'\ncat\n";
        fs::permissions(program, fs::perms::owner_all);

        repo.write(".gitattributes", "*.txt filter=evil\n");
        repo.commit_file("a.txt", "one\ntwo\n", "first");
        repo.branch("topic");
        repo.commit_file("b.txt", "b\n", "second");
        repo.git({"tag", "v1"});
        // A stash made before the programs are configured, for the stash read.
        repo.write("b.txt", "stashed\n");
        repo.git({"stash"});

        const std::string p = program.string();
        repo.git({"config", "core.fsmonitor", p + " fsmonitor"});
        repo.git({"config", "filter.evil.clean", p + " clean"});
        repo.git({"config", "filter.evil.smudge", p + " smudge"});
        repo.git({"config", "filter.evil.required", "true"});
        repo.git({"config", "lfs.standalonetransferagent", "evil"});
        repo.git({"config", "lfs.customtransfer.evil.path", p + " transfer"});
        for (const char* hook : {"post-index-change", "pre-commit", "post-checkout", "reference-transaction",
                                 "pre-auto-gc", "post-commit"}) {
            fs::path file = fs::path(repo.path()) / ".git" / "hooks" / hook;
            std::ofstream(file) << "#!/bin/sh\necho \"hook " << hook << "\" >> '" << log.string() << "'\n";
            fs::permissions(file, fs::perms::owner_all);
        }
        // Changed after the index recorded it: status and diffs must look at the content.
        repo.write("a.txt", "one\nthree\n");
        repo.write("untracked.txt", "new\n");
    }

    std::string ran() const {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempRepo repo;
    fs::path program;
    fs::path log;
};

TEST_F(HostileConfiguration, ReadingCommandsRunNoneOfItsPrograms) {
    const std::string p = repo.path();
    for (const auto& [command, args] : reading_commands(p)) {
        call(command, args);
        EXPECT_EQ(ran(), "") << command << " " << args.dump();
    }
    // The reads still see the repository as it is.
    Json status = call("get_working_dir_status", {{"path", p}}).value;
    ASSERT_EQ(status["unstaged"].size(), 1u) << status.dump();
    EXPECT_EQ(status["unstaged"][0]["path"], "a.txt");
    Json lines = call("get_file_with_changes", {{"path", p}, {"filePath", "a.txt"}, {"staged", false}}).value;
    EXPECT_EQ(lines["additions"], 1);
    EXPECT_EQ(lines["deletions"], 1);
    Json stash = call("get_stash_diff", {{"path", p}, {"index", 0}}).value;
    ASSERT_EQ(stash["files"].size(), 1u) << stash.dump();
    EXPECT_EQ(stash["files"][0]["path"], "b.txt");
    EXPECT_EQ(call("repo_grep", {{"repoPath", p}, {"pattern", "one"}}), succeeded("a.txt:1:one"));
}

TEST_F(HostileConfiguration, WritingCommandsStillRunItsHooksAndFilters) {
    EXPECT_TRUE(call("stage_file", {{"path", repo.path()}, {"filePath", "a.txt"}}).ok);
    EXPECT_NE(ran().find("clean"), std::string::npos) << ran();
    EXPECT_TRUE(call("create_commit", {{"path", repo.path()}, {"message", "third"}}).ok);
    EXPECT_NE(ran().find("hook pre-commit"), std::string::npos) << ran();
}

}  // namespace
}  // namespace quorvane::testing
