#pragma once
// The shared temporary-repository fixture of the git tests.
//
// The first TempRepo (or git_test_environment()) sets up, for this test process:
// a temporary HOME with its own global git configuration (identity "Test User"
// <test@example.com>, init.defaultBranch main, no signing, no autocrlf),
// GIT_CONFIG_NOSYSTEM=1, XDG_CONFIG_HOME inside the temporary HOME, and fixed
// author and committer dates. Everything lives under one temporary folder that
// is removed when the process ends.
//
//   TempRepo repo;                                   // git init in a fresh folder
//   repo.write("src/a.txt", "one\n");
//   std::string first = repo.commit("Add a");        // git add -A + commit; returns the hash
//   repo.branch("topic");                            // create (and stay)
//   repo.checkout("topic");
//   std::string remote = repo.make_bare_remote("origin");   // bare clone target, pushed main
//
// Commits made through the fixture get increasing dates (one minute apart), so
// history order is deterministic.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::testing {

struct GitTestEnvironment {
    std::filesystem::path root;  // the temporary folder holding everything
    std::filesystem::path home;  // HOME and XDG_CONFIG_HOME parent
};

// Sets up the environment once per process and returns it.
const GitTestEnvironment& git_test_environment();

// A fresh empty folder under the temporary root, whose last component is `name`.
std::filesystem::path make_temp_dir(const std::string& name = "dir");

struct CommandRun {
    int exit_code = 0;
    std::string out;
    std::string err;
};

// Runs a program (looked up on PATH) in `cwd` with the test environment; never throws
// for a non-zero exit.
CommandRun run_program(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
                       const std::vector<std::pair<std::string, std::string>>& env = {});

class TempRepo {
public:
    // init: run `git init` (bare when `bare`); otherwise just an empty folder.
    explicit TempRepo(const std::string& name = "repo", bool init = true, bool bare = false);
    // Wraps an existing folder (for example a clone); nothing is created.
    static TempRepo at(const std::filesystem::path& path);

    const std::string& path() const { return path_; }
    std::filesystem::path file(const std::string& relative) const { return std::filesystem::path(path_) / relative; }

    // Writes (creating folders) or removes a working-tree file.
    void write(const std::string& relative, const std::string& content) const;
    void remove(const std::string& relative) const;
    std::string read(const std::string& relative) const;

    // Runs git in the repository; throws std::runtime_error with git's output on failure.
    std::string git(const std::vector<std::string>& args) const;
    // Runs git and returns the whole result.
    CommandRun try_git(const std::vector<std::string>& args) const;

    // git add -A, then commit (allowing empty); returns the new commit's full hash.
    std::string commit(const std::string& message) const;
    // write + commit.
    std::string commit_file(const std::string& relative, const std::string& content, const std::string& message) const;
    // The full hash of a revision.
    std::string rev(const std::string& revision) const;

    void branch(const std::string& name, const std::string& start = "HEAD") const;
    void checkout(const std::string& name) const;
    // Merges `branch` into the current branch with a merge commit; returns its hash.
    std::string merge(const std::string& branch, const std::string& message = "Merge") const;
    void tag(const std::string& name, const std::optional<std::string>& annotation = std::nullopt) const;

    // Creates a bare repository, adds it as the remote `name` and pushes every branch; returns its path.
    std::string make_bare_remote(const std::string& name = "origin") const;

private:
    struct Existing {};
    TempRepo(Existing, std::string path) : path_(std::move(path)) {}
    std::string path_;
};

// Sets an environment variable (nullopt removes it) for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// A fake `git` placed first on PATH while it lives: it appends each call's
// arguments (one line per call, arguments separated by spaces) to a log file and
// then runs the real git with the same arguments, so behaviour is unchanged.
class RecordingGit {
public:
    RecordingGit();
    // The calls recorded so far, one text per call; the reading commands' query of
    // the repository's configured programs (git/repository_programs.hpp) and the
    // looks of the check that keeps git on the opened folder are left out.
    std::vector<std::string> calls() const;
    void clear() const;

private:
    std::filesystem::path dir_;
    std::filesystem::path log_;
    std::optional<ScopedEnv> path_;
};

}  // namespace quorvane::testing
