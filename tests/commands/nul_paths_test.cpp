// A NUL in a path argument: the system reads a path only up to its first NUL, so
// "<any file>\0" would pass a check of one path and open another. Every path
// argument of every command is refused before the command's body runs, and a
// working-tree read never returns a file that stands where the repository is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/desktop_test_env.hpp"
#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

using lib::Json;
namespace fs = std::filesystem;

// Each refusal is compared with this exact text, so a command that fails for some other reason
// doesn't pass for one that refused the path.
constexpr const char* refused = "Paths cannot contain NUL characters";
// Built from a count and a character because a plain literal holding just a NUL would convert to
// an empty string, and the hostile paths below would then have no NUL in them.
const std::string nul(1, '\0');

// One row for each argument, not for each command: a command that takes both a repository and a
// file has two rows, so each of its paths is tested while the other stays valid. A new command
// with a path argument needs its rows added by hand.
struct PathArgument {
    const char* command;
    const char* key;
};

// Every command argument that names a path, by command and key.
const PathArgument path_arguments[] = {
        {"stage_file", "path"}, {"stage_file", "filePath"}, {"unstage_file", "path"}, {"unstage_file", "filePath"},
        {"stage_all", "path"}, {"unstage_all", "path"}, {"discard_file_changes", "path"},
        {"discard_file_changes", "filePath"}, {"discard_all_changes", "path"}, {"delete_untracked_files", "path"},
        {"delete_untracked_files", "filePaths"}, {"add_to_gitignore", "path"}, {"stage_hunk", "path"},
        {"stage_hunk", "filePath"}, {"unstage_hunk", "path"}, {"unstage_hunk", "filePath"}, {"discard_hunk", "path"},
        {"discard_hunk", "filePath"}, {"create_commit", "path"}, {"amend_commit", "path"},
        {"get_head_commit_message", "path"}, {"stash_changes", "path"}, {"stash_file", "path"},
        {"stash_file", "filePath"}, {"list_stashes", "path"}, {"pop_stash", "path"}, {"apply_stash", "path"},
        {"drop_stash", "path"}, {"get_stash_diff", "path"}, {"merge_branch", "path"}, {"abort_merge", "path"},
        {"rebase_branch", "path"}, {"abort_rebase", "path"}, {"continue_rebase", "path"}, {"abort_am", "path"}, {"continue_am", "path"}, {"cherry_pick", "path"},
        {"abort_cherry_pick", "path"}, {"continue_cherry_pick", "path"}, {"revert_commit", "path"},
        {"abort_revert", "path"}, {"reset_to_commit", "path"}, {"checkout_commit", "path"}, {"get_branches", "path"},
        {"checkout_branch", "path"}, {"create_branch", "path"}, {"rename_branch", "path"}, {"delete_branch", "path"},
        {"delete_remote_branch", "path"}, {"restore_remote_branch", "path"}, {"git_fetch", "path"}, {"git_pull", "path"}, {"git_push", "path"},
        {"get_remote_url", "path"}, {"get_default_branch", "path"}, {"get_branch_tracking", "path"},
        {"get_ahead_behind", "path"}, {"list_remotes", "path"}, {"list_tags", "path"}, {"create_tag", "path"}, {"delete_tag", "path"}, {"restore_tag", "path"},
        {"push_tag", "path"}, {"lfs_status", "path"}, {"lfs_locks", "path"}, {"lfs_lock", "path"},
        {"lfs_lock", "filePath"}, {"lfs_unlock", "path"}, {"lfs_unlock", "filePath"}, {"lfs_track_patterns", "path"},
        {"lfs_track", "path"}, {"lfs_untrack", "path"}, {"lfs_pull", "path"}, {"get_submodules", "path"},
        {"init_submodule", "repoPath"}, {"init_submodule", "submodulePath"}, {"update_submodule", "repoPath"},
        {"update_submodule", "submodulePath"}, {"open_repository", "path"}, {"get_repo_info", "path"},
        {"get_repo_state", "path"}, {"get_commits", "path"}, {"get_commits_for_graph", "path"},
        {"get_branch_heads", "path"}, {"get_working_dir_status", "path"}, {"get_diff", "path"},
        {"get_file_diff", "path"}, {"get_file_diff", "filePath"}, {"get_commit_files", "path"},
        {"get_local_file_diff", "path"}, {"get_local_file_diff", "filePath"}, {"get_file_patch", "path"},
        {"get_file_patch", "filePath"}, {"get_staged_diff_raw", "path"}, {"get_local_changes_diff", "path"},
        {"get_file_with_changes", "path"}, {"get_file_with_changes", "filePath"}, {"get_diff_range", "path"},
        {"get_branch_diff", "path"}, {"show_in_file_explorer", "path"}, {"open_terminal", "path"},
        {"open_in_editor", "path"}, {"uasset_diff", "repoPath"}, {"uasset_diff", "filePath"},
        {"uasset_summary", "repoPath"}, {"uasset_summary", "filePath"}, {"get_uasset_file_history", "repoPath"},
        {"get_uasset_file_history", "filePath"}, {"read_file_base64", "repoPath"}, {"read_file_base64", "filePath"},
        {"repo_read_file", "repoPath"}, {"repo_read_file", "filePath"}, {"repo_grep", "repoPath"},
        {"repo_list_files", "repoPath"}, {"read_repo_file_text", "repoPath"}, {"read_repo_file_text", "filePath"},
        {"write_repo_file_text", "repoPath"}, {"write_repo_file_text", "filePath"},
        {"read_quorvane_config", "repoPath"}, {"write_quorvane_config", "repoPath"}, {"write_text_file", "path"},
};

// Gives every test a repository with one committed file and a secret file in a separate folder
// outside it.
class NulInPaths : public ::testing::Test {
protected:
    void SetUp() override {
        repo.commit_file("a.txt", "a\n", "first");
        secret = make_temp_dir("outside") / "secret.txt";
        // The folder is wrapped as a repository object only to use its write helper; no git
        // command is run in it here.
        TempRepo::at(secret.parent_path()).write("secret.txt", "SECRET-CONTENT\n");
    }

    // Valid values for every key the table's commands take before their path keys.
    Json valid_args() const {
        // One object serves every command in the table, so a call may carry keys that its command
        // has no use for. The path under test is overwritten in a copy, which leaves it as the
        // only bad value.
        return {{"path", repo.path()},   {"repoPath", repo.path()},         {"filePath", "a.txt"},
                {"filePaths", {"a.txt"}}, {"submodulePath", "sub"},           {"commit", "HEAD"},
                {"editor", "vscode"},     {"storeName", "quorvane-settings"}};
    }

    TempRepo repo;
    fs::path secret;
};

TEST_F(NulInPaths, EveryPathArgumentOfEveryCommandIsRefused) {
    // Up to the NUL this names the repository's own config file, a file that exists, so a system
    // call that stops there would find something to open.
    const std::string hostile_repo = repo.path() + "/.git/config" + nul;
    // The command and its key come from the same row, so a failure message points straight at the
    // argument that was let through.
    for (const auto& [command, key] : path_arguments) {
        std::string name(key);
        Json args = valid_args();
        // This key holds a list. The first entry is good and the second is bad, so a check that
        // looked at the first entry alone would be caught.
        if (name == "filePaths")
            args[name] = Json::array({"a.txt", "a.txt" + nul + "x"});
        else if (name == "path" || name == "repoPath")
            args[name] = hostile_repo;
        else
            args[name] = "a.txt" + nul + "/x";
        // For a file argument the text before the NUL is a.txt, which is committed and readable;
        // without the refusal the command could go on with that file. The whole reply is compared,
        // both the failure and its wording.
        Reply reply = call(command, args);
        EXPECT_EQ(reply, failed(refused)) << command << " " << key;
    }
}

// The Claude commands take their repository inside an options object, which the
// dispatcher does not look into; the commands refuse it before any program starts.
TEST_F(NulInPaths, TheRepositoryInsideTheClaudeOptionsIsRefusedBeforeTheProgramStarts) {
    const fs::path bin = make_temp_dir("claude-bin");
    const fs::path log = bin / "ran.log";
    write_text(bin / "claude", "#!/bin/sh\necho \"$1\" >> '" + log.string() +
                                   "'\nif [ \"$1\" = --version ]; then echo 1.0; exit 0; fi\ncat >/dev/null; echo ok\n");
    fs::permissions(bin / "claude", fs::perms::owner_all);
    ScopedEnvironment env;
    env.set("PATH", bin.string() + ":/usr/bin:/bin");

    const std::string hostile_repo = repo.path() + "/.git/config" + nul;
    // The bad path sits one level down, under the options key, so the refusal has to come from the
    // command itself.
    EXPECT_EQ(call("send_to_claude", {{"options", {{"prompt", "p"}, {"workingDir", hostile_repo}}}}), failed(refused));
    EXPECT_EQ(call("run_agentic_review",
                   {{"options", {{"repoPath", hostile_repo}, {"prompt", "p"}}}, {"onEvent", "__CHANNEL__:1"}}),
              failed(refused));
    // No log means no start at all, not even for the version query.
    EXPECT_FALSE(fs::exists(log)) << read_text(log);
    // The same call with the repository itself does start the program.
    EXPECT_EQ(call("send_to_claude", {{"options", {{"prompt", "p"}, {"workingDir", repo.path()}}}}),
              succeeded({{"content", "ok\n"}, {"model", nullptr}, {"usage", nullptr}}));
    // The counterpart to the check above: an ordinary call does leave a log, so its absence after
    // the refused calls has meaning.
    EXPECT_TRUE(fs::exists(log));
}

TEST_F(NulInPaths, TheTwoReportedReadsAreRefused) {
    // With an empty file path, the repository path alone decides what is opened, and its part
    // before the NUL is the secret file outside the repository.
    EXPECT_EQ(call("read_file_base64", {{"repoPath", secret.string() + nul}, {"filePath", ""}}), failed(refused));
    // The same shape through the other reader, this time aimed at a file inside the git folder.
    EXPECT_EQ(call("get_file_with_changes",
                   {{"path", repo.path() + "/.git/config" + nul}, {"filePath", ""}, {"staged", false}}),
              failed(refused));
}

TEST_F(NulInPaths, TheRepositoryRootItselfIsAFolderNotAFile) {
    // An empty path and a dot both lead to the root itself. Each reply quotes the path as it was
    // given, not the full path of the repository.
    EXPECT_EQ(call("read_file_base64", {{"repoPath", repo.path()}, {"filePath", ""}}), failed("'' is a directory"));
    EXPECT_EQ(call("get_file_with_changes", {{"path", repo.path()}, {"filePath", "."}, {"staged", false}}),
              failed("'.' is a directory"));
}

}  // namespace
}  // namespace quorvane::testing
