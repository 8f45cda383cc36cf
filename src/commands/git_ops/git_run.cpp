/*
 * Starts git for one command line and turns its exit code and two raw streams into a GitRun. A
 * nonzero exit does not throw in run, so its callers must test ok() themselves; run_ok does that
 * and throws the worded message. The text methods decode the streams only when asked.
 */
#include "commands/git_ops/git_run.hpp"

#include <fmt/format.h>

#include "commands/command_failure.hpp"
#include "git/checks.hpp"
#include "git/text.hpp"

namespace quorvane::commands::git_ops {

std::string GitRun::message() const {
    // The exit code is not copied into the result; the fallback was already worded with the
    // command line at hand in run.
    platform::ProcessResult result;
    result.stdout_data = out;
    result.stderr_data = err;
    return git::git_failure_message(result, fallback);
}

std::string GitRun::other_stream() const {
    std::string err_text = git::decode_utf8_lossy(err);
    std::string out_text = git::decode_utf8_lossy(out);
    // Blank standard error means message() came from standard output or the fallback, so there is
    // no second text to give.
    if (!git::trim(err_text).empty()) return std::string(git::trim(out_text));
    return {};
}

std::string GitRun::text() const { return git::decode_utf8_lossy(out); }

GitRun run(const std::string& repo, const git::GitArgs& args, const RunOptions& options) {
    platform::ProcessOptions process = git::configured_git(repo, args, options.literal_pathspecs);
    // The program "true" exits with 0 and leaves the file alone, so git goes on with the message
    // or list it prepared.
    process.env.emplace_back("GIT_EDITOR", "true");
    process.env.emplace_back("GIT_SEQUENCE_EDITOR", "true");
    process.env.emplace_back("GIT_MERGE_AUTOEDIT", "no");
    process.stdin_data = options.stdin_data;
    platform::ProcessResult result;
    try {
        result = git::run_git_process(process);
    } catch (const platform::ProcessStartError& error) {
        throw CommandFailure(fmt::format("Failed to execute git: {}", error.what()));
    }
    GitRun run;
    run.exit_code = result.exit_code;
    run.out = std::move(result.stdout_data);
    run.err = std::move(result.stderr_data);
    // The fallback needs args, which GitRun does not keep, so it is worded here; after a success
    // it stays empty.
    if (!run.ok()) run.fallback = git::git_fallback_message(args, run.exit_code, options.alt_fallback);
    return run;
}

std::string run_ok(const std::string& repo, const git::GitArgs& args, const RunOptions& options) {
    GitRun result = run(repo, args, options);
    if (!result.ok()) throw CommandFailure(result.message());
    return result.text();
}

void require_plain_ref(const std::string& value) {
    require(git::validate_revision(value));
    // "+main" and "main:other" are refused, while a plus further in, as in "a+b", passes this
    // test.
    if (value.front() == '+' || value.find(':') != std::string::npos)
        throw CommandFailure(fmt::format("Invalid revision '{}'", git::escape_revision_text(value)));
}

}  // namespace quorvane::commands::git_ops
