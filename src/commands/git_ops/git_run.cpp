#include "commands/git_ops/git_run.hpp"

#include <fmt/format.h>

#include "commands/command_failure.hpp"
#include "git/checks.hpp"
#include "git/text.hpp"

namespace quorvane::commands::git_ops {
namespace {

std::string join(const git::GitArgs& args) {
    std::string joined;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) joined += ' ';
        joined += args[i];
    }
    return joined;
}

}  // namespace

std::string GitRun::message() const {
    platform::ProcessResult result;
    result.stdout_data = out;
    result.stderr_data = err;
    return git::git_failure_message(result, fallback);
}

std::string GitRun::other_stream() const {
    std::string err_text = git::decode_utf8_lossy(err);
    std::string out_text = git::decode_utf8_lossy(out);
    if (!git::trim(err_text).empty()) return std::string(git::trim(out_text));
    return {};
}

std::string GitRun::text() const { return git::decode_utf8_lossy(out); }

GitRun run(const std::string& repo, const git::GitArgs& args, const RunOptions& options) {
    platform::ProcessOptions process;
    process.program = "git";
    process.args.reserve(args.size() + 2 + git::GIT_CONFIG_ARGS.size());
    process.args.push_back("-C");
    process.args.push_back(repo);
    for (auto arg : git::GIT_CONFIG_ARGS) process.args.emplace_back(arg);
    process.args.insert(process.args.end(), args.begin(), args.end());
    process.env = git::git_base_environment();
    if (options.literal_pathspecs) process.env.emplace_back("GIT_LITERAL_PATHSPECS", "1");
    process.env.emplace_back("GIT_EDITOR", "true");
    process.env.emplace_back("GIT_SEQUENCE_EDITOR", "true");
    process.env.emplace_back("GIT_MERGE_AUTOEDIT", "no");
    process.stdin_data = options.stdin_data;
    platform::ProcessResult result;
    try {
        result = platform::run_process(process);
    } catch (const platform::ProcessStartError& error) {
        throw CommandFailure(fmt::format("Failed to execute git: {}", error.what()));
    }
    GitRun run;
    run.exit_code = result.exit_code;
    run.out = std::move(result.stdout_data);
    run.err = std::move(result.stderr_data);
    if (!run.ok())
        run.fallback = options.alt_fallback ? fmt::format("git {} failed", join(args))
                                            : fmt::format("git {} failed with exit code {}", join(args), run.exit_code);
    return run;
}

std::string run_ok(const std::string& repo, const git::GitArgs& args, const RunOptions& options) {
    GitRun result = run(repo, args, options);
    if (!result.ok()) throw CommandFailure(result.message());
    return result.text();
}

void require_repository(const std::string& path) {
    if (!git::is_git_repository(path)) throw CommandFailure(std::string(git::NOT_A_REPOSITORY));
}

void require_plain_ref(const std::string& value) {
    require(git::validate_revision(value));
    if (value.front() == '+' || value.find(':') != std::string::npos)
        throw CommandFailure(fmt::format("Invalid revision '{}'", git::escape_revision_text(value)));
}

void require(const git::Status& status) {
    if (!status) throw CommandFailure(status.error());
}

}  // namespace quorvane::commands::git_ops
