#include "git/runner.hpp"

#include "platform/shared_wait.hpp"

#include <fmt/format.h>

#include <condition_variable>
#include <mutex>

#include "git/repository_programs.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

Result<std::string> run_configured(const std::string& repo, const GitArgs& args, bool alt) {
    platform::ProcessResult result;
    try {
        result = run_git_process(configured_git(repo, args, !alt));
    } catch (const platform::ProcessStartError& error) {
        return fail(fmt::format("Failed to execute git: {}", error.what()));
    }
    if (result.exit_code == 0) return decode_utf8_lossy(result.stdout_data);
    return fail(git_failure_message(result, git_fallback_message(args, result.exit_code, alt)));
}

}  // namespace

Result<std::optional<std::string>> run_git_up_to(const std::string& repo, const GitArgs& args, std::size_t limit) {
    platform::ProcessOptions options = configured_git(repo, args, true);
    std::string kept;
    bool exceeded = false;
    options.on_stdout = [&](std::string_view chunk) {
        if (exceeded) return;
        if (kept.size() + chunk.size() > limit) {
            exceeded = true;
            std::string().swap(kept);
            return;
        }
        kept.append(chunk);
    };
    std::string errors;
    options.on_stderr = [&](std::string_view chunk) {
        if (errors.size() < 64 * 1024) errors.append(chunk);
    };
    platform::ProcessResult result;
    try {
        result = run_git_process(options);
    } catch (const platform::ProcessStartError& error) {
        return fail(fmt::format("Failed to execute git: {}", error.what()));
    }
    if (result.exit_code != 0) {
        result.stdout_data = exceeded ? std::string() : std::move(kept);
        result.stderr_data = std::move(errors);
        return fail(git_failure_message(result, git_fallback_message(args, result.exit_code, false)));
    }
    if (exceeded) return std::optional<std::string>();
    return std::optional<std::string>(decode_utf8_lossy(kept));
}

std::string join_args(const GitArgs& args) {
    std::string joined;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) joined += ' ';
        joined += args[i];
    }
    return joined;
}

platform::ProcessOptions configured_git(const std::string& repo, const GitArgs& args, bool literal_pathspecs) {
    platform::ProcessOptions options;
    options.program = "git";
    options.args.reserve(args.size() + 2 + GIT_CONFIG_ARGS.size());
    options.args.push_back("-C");
    options.args.push_back(repo);
    for (auto arg : GIT_CONFIG_ARGS) options.args.emplace_back(arg);
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.env = git_environment(repo);
    if (literal_pathspecs) options.env.emplace_back("GIT_LITERAL_PATHSPECS", "1");
    return options;
}

std::string git_fallback_message(const GitArgs& args, std::int32_t exit_code, bool alt) {
    return alt ? fmt::format("git {} failed", join_args(args))
               : fmt::format("git {} failed with exit code {}", join_args(args), exit_code);
}

std::vector<platform::EnvOverride> git_base_environment() {
    return {{"LC_ALL", "C"}, {"LANG", "C"}, {"GIT_TERMINAL_PROMPT", "0"}};
}

std::vector<platform::EnvOverride> git_environment(const std::string& repo) {
    auto env = git_base_environment();
    auto reading = repository_program_environment(repo);
    env.insert(env.end(), reading.begin(), reading.end());
    return env;
}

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

std::string git_failure_message(const platform::ProcessResult& result, const std::string& fallback) {
    std::string err = decode_utf8_lossy(result.stderr_data);
    if (auto t = trim(err); !t.empty()) return std::string(t);
    std::string out = decode_utf8_lossy(result.stdout_data);
    if (auto t = trim(out); !t.empty()) return std::string(t);
    return fallback;
}

Result<std::string> run_git(const std::string& repo, const GitArgs& args) { return run_configured(repo, args, false); }

Result<std::string> run_git_alt(const std::string& repo, const GitArgs& args) {
    return run_configured(repo, args, true);
}

Result<GitOutput> run_git_capture(const std::string& root, const GitArgs& args) {
    platform::ProcessOptions options;
    options.program = "git";
    options.args.reserve(args.size() + 2);
    options.args.push_back("-C");
    options.args.push_back(root);
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.env = git_environment(root);
    try {
        auto result = run_git_process(options);
        return GitOutput{result.exit_code, std::move(result.stdout_data), std::move(result.stderr_data)};
    } catch (const platform::ProcessStartError& error) {
        return fail(fmt::format("Failed to run git: {}", error.what()));
    }
}

}  // namespace quorvane::git
