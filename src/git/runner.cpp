#include "git/runner.hpp"

#include <fmt/format.h>

#include "git/text.hpp"

namespace quorvane::git {
namespace {

Result<std::string> run_configured(const std::string& repo, const GitArgs& args, bool alt) {
    platform::ProcessResult result;
    try {
        result = platform::run_process(configured_git(repo, args, !alt));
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
        result = platform::run_process(options);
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
    options.env = git_base_environment();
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
    options.env = git_base_environment();
    try {
        auto result = platform::run_process(options);
        return GitOutput{result.exit_code, std::move(result.stdout_data), std::move(result.stderr_data)};
    } catch (const platform::ProcessStartError& error) {
        return fail(fmt::format("Failed to run git: {}", error.what()));
    }
}

}  // namespace quorvane::git
