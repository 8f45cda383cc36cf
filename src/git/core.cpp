#include "git/core.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "git/failure.hpp"
#include "git/inherited_environment.hpp"
#include "git/read_time_limit.hpp"
#include "git/repository_pin.hpp"
#include "git/repository_programs.hpp"
#include "git/repository_refusal.hpp"
#include "git/silent_writing_gits.hpp"
#include "git/text.hpp"
#include "platform/cancel_signal.hpp"
#include "platform/shared_wait.hpp"

extern char** environ;

namespace quorvane::git {
namespace {

// A first-come, first-served count of running git children.
class ChildSlots {
public:
    void acquire() {
        std::unique_lock lock(mutex_);
        const std::uint64_t ticket = next_ticket_++;
        free_.wait(lock, [&] { return ticket == serving_ && running_ < max_git_children; });
        ++running_;
        ++serving_;
        free_.notify_all();  // the next ticket may start too
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        free_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable free_;
    std::ptrdiff_t running_ = 0;
    std::uint64_t next_ticket_ = 0;
    std::uint64_t serving_ = 0;
};

ChildSlots& child_slots() {
    static auto* slots = new ChildSlots();  // never destroyed: detached tasks may run at exit
    return *slots;
}

}  // namespace

std::string GitChild::text() const { return decode_utf8_lossy(out); }

std::string GitChild::message(const std::string& fallback) const {
    if (!stopped.empty()) return stopped;
    if (auto missing = missing_promisor_object(decode_utf8_lossy(err)); !missing.empty()) return not_downloaded_message(missing);
    // Progress that git rewrote in place shows as its last state, not every step.
    std::string err_text = last_progress_lines(decode_utf8_lossy(err));
    if (auto t = trim(err_text); !t.empty()) return std::string(t);
    std::string out_text = decode_utf8_lossy(out);
    if (auto t = trim(out_text); !t.empty()) return std::string(t);
    return fallback;
}

std::string GitChild::other_stream() const {
    std::string err_text = decode_utf8_lossy(err);
    if (trim(err_text).empty()) return {};
    std::string out_text = decode_utf8_lossy(out);
    return std::string(trim(out_text));
}

std::vector<platform::EnvOverride> git_base_environment() {
    return {{"LC_ALL", "C"}, {"LANG", "C"}, {"GIT_TERMINAL_PROMPT", "0"}};
}

std::string join_args(const GitArgs& args) {
    std::string joined;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) joined += ' ';
        joined += args[i];
    }
    return joined;
}

platform::ProcessResult run_git_process(const platform::ProcessOptions& options) {
    {
        platform::SharedWait waiting;
        child_slots().acquire();
    }
    struct Release {
        ~Release() { child_slots().release(); }
    } release;
    return platform::run_process(options);
}

namespace {

// "git commit", "git-lfs pull": the program and the first argument that is no option.
std::string command_name(const platform::ProcessOptions& process) {
    for (std::size_t i = 0; i < process.args.size(); ++i) {
        const std::string& arg = process.args[i];
        if (arg == "-c" || arg == "-C") {
            ++i;
            continue;
        }
        if (!arg.starts_with("-")) return process.program + " " + arg;
    }
    return process.program;
}

GitChild stopped_child(std::string why, std::int32_t exit_code) {
    GitChild child;
    child.exit_code = exit_code;
    child.err = why;
    child.stopped = std::move(why);
    return child;
}

}  // namespace

Result<GitChild> run_git_child(const std::string& repo, const GitArgs& args, const GitRunOptions& options) {
    PinnedRepository pinned = pin_repository(repo);
    if (!pinned.start_failure.empty()) return fail(pinned.start_failure);
    if (!pinned.pin) return stopped_child(pinned.refusal, 128);
    platform::ProcessOptions process;
    if (!args.empty() && args.front() == "lfs") {
        // Git LFS itself, found on PATH: `git lfs` would run whatever the
        // repository's alias.lfs names where Git LFS is not installed.
        process.program = "git-lfs";
        process.working_dir = repo;
        process.args.assign(args.begin() + 1, args.end());
    } else {
        process.program = "git";
        process.args.reserve(args.size() + 4 + GIT_CONFIG_ARGS.size());
        process.args.push_back("-C");
        process.args.push_back(repo);
        // git recursing into submodules by the repository's configuration would run
        // its children there unpinned, in whatever their own layout names.
        process.args.insert(process.args.end(), {"-c", "submodule.recurse=false"});
        if (options.config_args)
            for (auto arg : GIT_CONFIG_ARGS) process.args.emplace_back(arg);
        process.args.insert(process.args.end(), args.begin(), args.end());
    }
    process.env = inherited_environment_removals(environ, !in_writing_command());
    auto pinned_to = pinned_environment(*pinned.pin);
    process.env.insert(process.env.end(), pinned_to.begin(), pinned_to.end());
    if (options.untranslated) {
        auto base = git_base_environment();
        process.env.insert(process.env.end(), base.begin(), base.end());
    } else {
        process.env.emplace_back("GIT_TERMINAL_PROMPT", "0");
    }
    if (options.guard_repository_programs) {
        auto reading = repository_program_environment(*pinned.pin);
        process.env.insert(process.env.end(), reading.begin(), reading.end());
    }
    if (options.pathspecs == Pathspecs::literal) process.env.emplace_back("GIT_LITERAL_PATHSPECS", "1");
    // Output to a pipe in full buffers: by itself git writes a log to a pipe one
    // commit at a time, and each write wakes the reading thread, thousands of times a
    // second while a long history streams in, taking the cores the window draws on.
    // Nothing here answers git line by line, so no reader waits on a partial buffer.
    process.env.emplace_back("GIT_FLUSH", "0");
    if (options.no_editor) {
        process.env.emplace_back("GIT_EDITOR", "true");
        process.env.emplace_back("GIT_SEQUENCE_EDITOR", "true");
        process.env.emplace_back("GIT_MERGE_AUTOEDIT", "no");
    }
    for (const auto& [name, value] : options.env) process.env.emplace_back(name, value);
    process.stdin_data = options.stdin_data;
    process.on_stdout = options.on_stdout;
    process.on_stderr = options.on_stderr;
    process.cancel = options.cancel;
    process.silence_limit = options.silence_limit;
    // A git that changes the repository finishes its work (or stops as git stops)
    // even when the window dies under it: a write into a pipe whose reader is gone
    // would end it half way, between recording a step and doing it.
    process.outlives_caller = in_writing_command();
    if (options.read_time_limit && !in_writing_command()) process.timeout = read_time_limit();
    // A writing git is never ended for being slow (hooks and filters run long),
    // but one silent for the read time limit is listed for the window, which says
    // it is still running and lets the user stop it.
    std::optional<SilentWritingGit> watch;
    if (in_writing_command()) {
        if (!process.cancel) process.cancel = std::make_shared<platform::CancelSignal>();
        watch.emplace(repo, command_name(process), process.cancel);
        process.silence_notice = read_time_limit();
        process.on_silent = [&watch] { watch->silent(); };
    }
    platform::ProcessResult result;
    try {
        result = run_git_process(process);
    } catch (const platform::ProcessStartError& error) {
        return fail(error.what());
    }
    GitChild child;
    child.exit_code = result.exit_code;
    const auto& accepted = options.accepted_exit_codes;
    child.accepted = std::find(accepted.begin(), accepted.end(), result.exit_code) != accepted.end();
    child.out = std::move(result.stdout_data);
    child.err = std::move(result.stderr_data);
    child.cancelled = result.cancelled;
    child.silenced = result.silenced;
    if (watch && watch->stopped() && !options.cancel) {
        child.accepted = false;
        child.stopped = repository_refusal(RepositoryRefusal::writing_git_stopped, command_name(process));
        child.err = child.stopped;
    }
    if (result.timed_out) {
        child.timed_out = true;
        child.accepted = false;
        child.stopped = read_time_limit_message(*process.timeout);
        child.err = child.stopped;
    }
    return child;
}

}  // namespace quorvane::git
