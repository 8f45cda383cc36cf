// Whatever started the program may have left git's environment variables set:
// one naming another repository, index, object store or refs, one changing how
// git reads paths or words its output, one naming a program or a transport.
// Set to a hostile value, each of them (every one the table knows besides the
// user's own, and one it does not know) changes no reply of a reading command
// and runs nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "git/inherited_environment.hpp"
#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using lib::Json;

struct Hostile {
    fs::path bin;
    fs::path log;
    std::string marker;
    TempRepo repo = TempRepo::at(make_temp_dir("unset"));
    TempRepo other = TempRepo::at(make_temp_dir("unset"));
    std::vector<std::pair<std::string, Json>> reads;
    std::vector<std::string> baseline;

    Hostile() {
        bin = make_temp_dir("env-markers");
        log = bin / "ran.log";
        marker = (bin / "marker").string();
        std::ofstream(marker) << "#!/bin/sh\necho \"$0 $*\" >> '" << log.string() << "'\nexit 1\n";
        fs::permissions(marker, fs::perms::owner_all);
        // A folder of git's programs that are all the marker.
        fs::create_directories(bin / "exec");
        for (const char* name : {"git", "git-lfs", "git-submodule", "git-upload-pack", "git-remote-http"})
            fs::copy_file(marker, bin / "exec" / name);

        other = TempRepo("other");
        other.commit_file("elsewhere.txt", "another repository\n", "other");
        repo = TempRepo("mine");
        repo.commit_file("a.txt", "one\ntwo\n", "first");
        repo.commit_file("A.TXT", "upper\n", "second");
        repo.write("a.txt", "one\ntwo\nthree\n");
        repo.tag("v1");
        // A replaced commit, which git shows replaced unless told otherwise.
        repo.git({"replace", "--graft", "HEAD"});

        const std::string p = repo.path();
        reads = {
            {"open_repository", {{"path", p}}},
            {"get_working_dir_status", {{"path", p}}},
            {"get_commits", {{"path", p}}},
            {"get_branches", {{"path", p}}},
            {"list_tags", {{"path", p}}},
            {"get_diff", {{"path", p}, {"commit", "HEAD"}}},
            {"get_local_file_diff", {{"path", p}, {"filePath", "a.txt"}, {"staged", false}}},
            {"get_file_with_changes", {{"path", p}, {"filePath", "a.txt"}, {"staged", false}}},
            {"read_file_base64", {{"repoPath", p}, {"filePath", "a.txt"}, {"rev", "HEAD"}}},
            {"repo_grep", {{"repoPath", p}, {"pattern", "one"}}},
            {"repo_list_files", {{"repoPath", p}, {"filter", "a.txt"}}},
            {"lfs_status", {{"path", p}}},
            {"get_repo_state", {{"path", p}}},
        };
        baseline = replies();
    }

    std::vector<std::string> replies() const {
        std::vector<std::string> out;
        for (const auto& [command, args] : reads) {
            auto reply = call(command, args);
            out.push_back(command + " " + (reply.ok ? "ok " : "failed ") + reply.value.dump());
        }
        return out;
    }

    std::string ran() const {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A value of `name` that would show if git obeyed it.
    std::string hostile_value(const std::string& name) const {
        const std::string o = other.path();
        fs::path shallow = bin / "shallow";
        std::ofstream(shallow) << repo.rev("HEAD") << "\n";
        fs::path graft = bin / "grafts";
        std::ofstream(graft) << repo.rev("HEAD") << "\n";
        fs::path config = bin / "config";
        std::ofstream(config) << "[core]\n\tfsmonitor = " << marker << "\n[diff]\n\tnoprefix = true\n";
        const std::pair<const char*, std::string> values[] = {
            {"GIT_DIR", o + "/.git"}, {"GIT_WORK_TREE", o}, {"GIT_COMMON_DIR", o + "/.git"},
            {"GIT_INDEX_FILE", o + "/.git/index"}, {"GIT_OBJECT_DIRECTORY", o + "/.git/objects"},
            {"GIT_ALTERNATE_OBJECT_DIRECTORIES", o + "/.git/objects"}, {"GIT_NAMESPACE", "other"},
            {"GIT_CEILING_DIRECTORIES", "/"}, {"GIT_DISCOVERY_ACROSS_FILESYSTEM", "1"},
            {"GIT_GRAFT_FILE", graft.string()}, {"GIT_SHALLOW_FILE", shallow.string()},
            {"GIT_REPLACE_REF_BASE", "refs/heads/"}, {"GIT_NO_REPLACE_OBJECTS", "1"}, {"GIT_PREFIX", "sub/"},
            {"GIT_INTERNAL_SUPER_PREFIX", "outer/"}, {"GIT_IMPLICIT_WORK_TREE", "0"},
            {"GIT_QUARANTINE_PATH", o + "/.git/objects"}, {"GIT_CONFIG", config.string()},
            {"GIT_ATTR_SOURCE", "4b825dc642cb6eb9a060e54bf8d69288fbee4904"},
            {"GIT_LITERAL_PATHSPECS", "0"}, {"GIT_GLOB_PATHSPECS", "1"}, {"GIT_NOGLOB_PATHSPECS", "1"},
            {"GIT_ICASE_PATHSPECS", "1"}, {"GIT_FLUSH", "1"}, {"GIT_OPTIONAL_LOCKS", "1"},
            {"GIT_TERMINAL_PROMPT", "1"}, {"GIT_DIFF_OPTS", "-u0"}, {"GIT_PRINT_SHA1_ELLIPSIS", "yes"},
            {"GIT_MERGE_VERBOSITY", "5"}, {"GIT_REF_PARANOIA", "1"}, {"GIT_REFLOG_ACTION", "hostile"},
            {"GIT_MERGE_AUTOEDIT", "yes"}, {"GIT_EXEC_PATH", (bin / "exec").string()},
            {"GIT_ALLOW_PROTOCOL", "file:ext"}, {"GIT_PROTOCOL", "version=2"}, {"GIT_PROTOCOL_FROM_USER", "1"},
        };
        for (const auto& [known, value] : values)
            if (name == known) return value;
        return marker;
    }
};

// Each variable of the table that is not the user's own, a prefix standing for a
// name it covers, and one the table does not know.
std::vector<std::string> hostile_variables() {
    std::vector<std::string> names;
    for (const auto& variable : git::git_environment_variables()) {
        if (variable.use == git::EnvironmentUse::user) continue;
        std::string name(variable.name);
        if (name.ends_with('*')) name = name.substr(0, name.size() - 1) + "CAINFO";
        names.push_back(name);
    }
    names.push_back("GIT_SOMETHING_NEWER");
    return names;
}

class InheritedVariable : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() { hostile = new Hostile(); }
    static void TearDownTestSuite() {
        delete hostile;
        hostile = nullptr;
    }
    static Hostile* hostile;
};
Hostile* InheritedVariable::hostile = nullptr;

TEST_P(InheritedVariable, ChangesNoReadAndRunsNothing) {
    const std::string& name = GetParam();
    ASSERT_EQ(hostile->ran(), "");
    std::vector<std::string> got;
    {
        ScopedEnv set{name, hostile->hostile_value(name)};
        got = hostile->replies();
    }
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], hostile->baseline[i]) << name;
    EXPECT_EQ(hostile->ran(), "") << name;
    fs::remove(hostile->log);
}

std::string variable_name(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(EveryGitVariable, InheritedVariable, ::testing::ValuesIn(hostile_variables()), variable_name);

}  // namespace
}  // namespace quorvane::testing
