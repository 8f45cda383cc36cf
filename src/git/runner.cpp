/*
 * Every runner sets options, starts git through run_git_child and words the outcome. Two failures
 * are kept apart: no child at all, which becomes a refusal holding the system's text, and a child
 * whose result is not accepted, which becomes a message built from its output. The capture runner
 * reports only the first kind and hands over the child otherwise.
 */
#include "git/runner.hpp"

#include <fmt/format.h>

#include "git/checked_run.hpp"
#include "git/repository_refusal.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

Result<std::string> run_configured(const std::string& repo, const GitArgs& args, bool alt, bool bytes = false) {
    GitRunOptions options;
    if (alt) options.pathspecs = Pathspecs::glob;
    auto child = run_git_child(repo, args, options);
    if (!child) return fail(repository_refusal(RepositoryRefusal::git_not_started, child.error()));
    if (child->accepted) return bytes ? std::move(child->out) : child->text();
    return fail(failure_message(child.value(), args, alt ? Fallback::plain : Fallback::with_exit_code));
}

}  // namespace

Result<std::string> run_git(const std::string& repo, const GitArgs& args) { return run_configured(repo, args, false); }

Result<std::string> run_git_bytes(const std::string& repo, const GitArgs& args) {
    return run_configured(repo, args, false, true);
}

Result<std::string> run_git_alt(const std::string& repo, const GitArgs& args) {
    return run_configured(repo, args, true);
}

Result<GitChild> run_git_capture(const std::string& root, const GitArgs& args) {
    GitRunOptions options;
    options.config_args = false;
    options.pathspecs = Pathspecs::glob;
    auto child = run_git_child(root, args, options);
    if (!child) return fail(repository_refusal(RepositoryRefusal::git_not_run, child.error()));
    // An unaccepted exit is still a success here, so the caller must look at the child itself.
    return child;
}

Result<std::optional<std::string>> run_git_up_to(const std::string& repo, const GitArgs& args, std::size_t limit) {
    GitRunOptions options;
    std::string kept;
    bool exceeded = false;
    options.on_stdout = [&](std::string_view chunk) {
        if (exceeded) return;
        // Exactly `limit` bytes are still kept: with a limit of 10 and 6 held, a chunk of 4 fits
        // and a chunk of 5 drops everything.
        if (kept.size() + chunk.size() > limit) {
            exceeded = true;
            // Swapping with an empty string releases the memory, which clear() need not do.
            std::string().swap(kept);
            return;
        }
        kept.append(chunk);
    };
    std::string errors;
    options.on_stderr = [&](std::string_view chunk) {
        // The size is tested before appending, so the text can pass 64 KiB by part of one chunk.
        if (errors.size() < 64 * 1024) errors.append(chunk);
    };
    auto child = run_git_child(repo, args, options);
    if (!child) return fail(repository_refusal(RepositoryRefusal::git_not_started, child.error()));
    if (!child->accepted) {
        // The callbacks took the output, so it is put back into the child for failure_message to
        // read.
        child->out = exceeded ? std::string() : std::move(kept);
        child->err = std::move(errors);
        return fail(failure_message(child.value(), args));
    }
    if (exceeded) return std::optional<std::string>();
    // Decoding waits for the whole output, because a character may be split between two chunks.
    return std::optional<std::string>(decode_utf8_lossy(kept));
}

}  // namespace quorvane::git
