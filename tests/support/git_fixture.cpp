/*
 * Builds throwaway git repositories for tests and runs the real git inside them. Whatever makes a
 * folder, runs a program or overrides a variable first calls git_test_environment(), whose first
 * call creates the temporary root and sets the process's git variables. TempRepo's git operations
 * pass through try_git(), which stamps a fresh date, and run_program(); git() adds an exception on
 * failure, and the higher-level helpers rely on that. RecordingGit uses ScopedEnv to put a logging
 * script first on PATH, and filters that log only when it is read.
 */
#include "support/git_fixture.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "platform/process.hpp"
#include "platform/process_path_lookup.hpp"

namespace quorvane::testing {
namespace fs = std::filesystem;
namespace {

// The same instant as the base second in commit_date(); keep the two in step.
constexpr const char* fixed_date = "2024-01-01T12:00:00+00:00";

// Shared by every repository in the process, and atomic so that concurrent callers get different
// numbers.
std::atomic<int> commit_counter{0};
std::atomic<int> folder_counter{0};

// Runs at static destruction. The error_code overload keeps a failed removal from throwing out of
// the destructor, which would end the process.
struct Cleanup {
    fs::path root;
    ~Cleanup() {
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }
};

// Replaces any existing content. A failed open is caught by the check at the end too, since
// writing to an unopened stream leaves it failed.
void write_text(const fs::path& path, const std::string& content) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

GitTestEnvironment set_up() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvane-test-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable buffer ending in a null byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    GitTestEnvironment env;
    // Resolves links in the temporary path, so that paths built from root can match those git
    // prints resolved.
    env.root = fs::canonical(fs::path(buffer.data()));
    env.home = env.root / "home";
    fs::create_directories(env.home / ".config");
    write_text(env.home / ".gitconfig",
               "[user]\n\tname = Test User\n\temail = test@example.com\n"
               "[init]\n\tdefaultBranch = main\n"
               "[commit]\n\tgpgsign = false\n[tag]\n\tgpgsign = false\n"
               "[core]\n\tautocrlf = false\n"
               "[advice]\n\tdetachedHead = false\n");
    ::setenv("HOME", env.home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (env.home / ".config").c_str(), 1);
    ::setenv("GIT_CONFIG_GLOBAL", (env.home / ".gitconfig").c_str(), 1);
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    ::setenv("GIT_AUTHOR_NAME", "Test User", 1);
    ::setenv("GIT_AUTHOR_EMAIL", "test@example.com", 1);
    ::setenv("GIT_COMMITTER_NAME", "Test User", 1);
    ::setenv("GIT_COMMITTER_EMAIL", "test@example.com", 1);
    ::setenv("GIT_AUTHOR_DATE", fixed_date, 1);
    ::setenv("GIT_COMMITTER_DATE", fixed_date, 1);
    ::setenv("GIT_TERMINAL_PROMPT", "0", 1);
    // Tests started from within git, for example by a hook, may inherit these; they would point
    // git at another repository or index, or change how it reads paths.
    for (const char* name : {"GIT_DIR", "GIT_WORK_TREE", "GIT_INDEX_FILE", "GIT_OBJECT_DIRECTORY",
                             "GIT_CEILING_DIRECTORIES", "GIT_LITERAL_PATHSPECS", "GIT_EXTERNAL_DIFF"})
        ::unsetenv(name);
    return env;
}

// Every try_git() call takes a number, not just commits: the first gets "@1704110400 +0000", the
// third "@1704110520 +0000". TempRepo::commit() runs git three times, so two in a row are dated
// three minutes apart. The "@" makes git read the number as seconds since the epoch.
std::string commit_date() {
    int n = commit_counter.fetch_add(1);
    // One minute apart from the fixed base date.
    long seconds = 1704110400L + 60L * n;
    return "@" + std::to_string(seconds) + " +0000";
}

}  // namespace

const GitTestEnvironment& git_test_environment() {
    // A function-local static is set up once even when threads race here; if set_up() throws, the
    // next call tries again.
    static GitTestEnvironment env = set_up();
    static Cleanup cleanup{env.root};
    return env;
}

// The numbered parent keeps equal names apart: two first calls with "repo" give root/0/repo and
// root/1/repo.
fs::path make_temp_dir(const std::string& name) {
    const auto& env = git_test_environment();
    fs::path dir = env.root / std::to_string(folder_counter.fetch_add(1)) / name;
    fs::create_directories(dir);
    return dir;
}

CommandRun run_program(const std::vector<std::string>& argv, const fs::path& cwd,
                       const std::vector<std::pair<std::string, std::string>>& env) {
    git_test_environment();
    platform::ProcessOptions options;
    // at() throws on an empty argv, before begin() + 1 below could step past the end.
    options.program = argv.at(0);
    options.args.assign(argv.begin() + 1, argv.end());
    options.working_dir = cwd.string();
    for (const auto& [name, value] : env) options.env.emplace_back(name, value);
    auto result = platform::run_process(options);
    return CommandRun{result.exit_code, std::move(result.stdout_data), std::move(result.stderr_data)};
}

// path_ must be set before git() runs, because it is the folder git is started in.
TempRepo::TempRepo(const std::string& name, bool init, bool bare) : path_(make_temp_dir(name).string()) {
    if (init) {
        std::vector<std::string> args = {"init", "-q"};
        if (bare) args.push_back("--bare");
        git(args);
    }
}

TempRepo TempRepo::at(const fs::path& path) { return TempRepo(Existing{}, path.string()); }

void TempRepo::write(const std::string& relative, const std::string& content) const {
    write_text(file(relative), content);
}

// Takes whole folders as well, and a path that does not exist is no error.
void TempRepo::remove(const std::string& relative) const { fs::remove_all(file(relative)); }

// A missing file reads as an empty string, just like an empty one.
std::string TempRepo::read(const std::string& relative) const {
    std::ifstream in(file(relative), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

CommandRun TempRepo::try_git(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"git"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string date = commit_date();
    return run_program(argv, path_, {{"GIT_AUTHOR_DATE", date}, {"GIT_COMMITTER_DATE", date}});
}

// The message carries both streams because git reports some failures, such as merge conflicts, on
// standard output.
std::string TempRepo::git(const std::vector<std::string>& args) const {
    CommandRun run = try_git(args);
    if (run.exit_code != 0) {
        std::string joined;
        for (const auto& a : args) joined += " " + a;
        throw std::runtime_error("git" + joined + " failed (" + std::to_string(run.exit_code) + "): " + run.err +
                                 run.out);
    }
    return run.out;
}

// With --verify an unknown revision makes git fail, so this throws instead of returning an empty
// string. An annotated tag's name gives the hash of the tag object, not of its commit.
std::string TempRepo::rev(const std::string& revision) const {
    std::string out = git({"rev-parse", "--verify", "-q", revision});
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Stages deletions and untracked files too. --no-verify skips the pre-commit and commit-msg hooks,
// so a test of those has to commit through git() itself.
std::string TempRepo::commit(const std::string& message) const {
    git({"add", "-A"});
    git({"commit", "-q", "--allow-empty", "--no-verify", "-m", message});
    return rev("HEAD");
}

std::string TempRepo::commit_file(const std::string& relative, const std::string& content,
                                  const std::string& message) const {
    write(relative, content);
    return commit(message);
}

void TempRepo::branch(const std::string& name, const std::string& start) const { git({"branch", name, start}); }

void TempRepo::checkout(const std::string& name) const { git({"checkout", "-q", name}); }

// --no-ff makes a merge commit even where a fast-forward would do. A conflict throws from git()
// and leaves the merge in progress; a branch already merged adds no commit, and the current HEAD
// is returned.
std::string TempRepo::merge(const std::string& branch, const std::string& message) const {
    git({"merge", "-q", "--no-ff", "--no-edit", "-m", message, branch});
    return rev("HEAD");
}

void TempRepo::tag(const std::string& name, const std::optional<std::string>& annotation) const {
    if (annotation) git({"tag", "-a", name, "-m", *annotation});
    else git({"tag", name});
}

// TempRepo does not delete its folder when destroyed, so the returned path outlives the local
// object. --all pushes branches but not tags.
std::string TempRepo::make_bare_remote(const std::string& name) const {
    TempRepo bare(name + ".git", true, true);
    git({"remote", "add", name, bare.path()});
    git({"push", "-q", name, "--all"});
    return bare.path();
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    // Must come first: a later first set-up could overwrite the value set here, and the destructor
    // would then restore a value from before the set-up.
    git_test_environment();
    // Copied at once, since the setenv or unsetenv below may invalidate the pointer getenv gave.
    if (const char* old = std::getenv(name_.c_str())) previous_ = old;
    if (value) ::setenv(name_.c_str(), value->c_str(), 1);
    else ::unsetenv(name_.c_str());
}

// Objects for the same variable must end in reverse order of creation, or an older value comes
// back too late.
ScopedEnv::~ScopedEnv() {
    if (previous_) ::setenv(name_.c_str(), previous_->c_str(), 1);
    else ::unsetenv(name_.c_str());
}

RecordingGit::RecordingGit() {
    dir_ = make_temp_dir("fake-git-bin");
    log_ = dir_ / "calls.log";
    const char* path = std::getenv("PATH");
    std::string current = path ? path : "/usr/bin:/bin";
    // Looked up before PATH changes, so the script runs the real git by its full path and not
    // itself. In the script "$*" joins the arguments for the log, while "$@" passes them on
    // unsplit.
    auto real = platform::find_executable_in_path("git", current);
    if (!real) throw std::runtime_error("git is not on PATH");
    write_text(dir_ / "git", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log_.string() + "'\nexec '" + *real +
                                 "' \"$@\"\n");
    fs::permissions(dir_ / "git", fs::perms::owner_all, fs::perm_options::add);
    write_text(log_, "");
    // Done last, so a failure in any step above leaves PATH as it was.
    path_.emplace("PATH", dir_.string() + ":" + current);
}

namespace {

// What the guard of reading commands reads (git/repository_programs.hpp and
// git/submodule_git_folders.hpp): each repository's configuration and its submodule entries.
constexpr std::string_view guard_read = "-c core.fsmonitor=false ";

// The two looks of the check that keeps git on the opened folder (git/repository_pin.hpp).
bool is_repository_check(const std::string& line) {
    // The first look is matched anywhere in the line, the second only at its end and after a
    // space, so a bare "rev-parse --absolute-git-dir" still counts as a call.
    return line.find("--get-regexp ^(core\\.worktree|") != std::string::npos ||
           line.ends_with(" rev-parse --absolute-git-dir");
}

}  // namespace

std::vector<std::string> RecordingGit::calls() const {
    std::ifstream in(log_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with(guard_read) && !is_repository_check(line)) lines.push_back(line);
    return lines;
}

// The script reopens the log for each call, so emptying it here does not disturb later recording.
void RecordingGit::clear() const { write_text(log_, ""); }

}  // namespace quorvane::testing
