/*
 * Runs git for remote work, feeding its standard error to two places at once: a whole copy for
 * failure messages and ProgressLines for live display. run_network turns a cancel or a silence
 * stop into a GitError, and run_network_ok adds the check for a refused command.
 */
#include "git/network.hpp"

#include <fmt/format.h>

#include "git/checked_run.hpp"
#include "git/result.hpp"
#include "git/text.hpp"

namespace quorvane::git {

void ProgressLines::add(std::string_view chunk) {
    for (char c : chunk) {
        if (c != '\r' && c != '\n') {
            pending_.push_back(c);
            continue;
        }
        // Decoding waits for the whole line, so a character split between two chunks survives.
        // "10%\r20" then "%\r" hands over "10%" and "20%".
        std::string line = decode_utf8_lossy(pending_);
        pending_.clear();
        if (auto shown = trim(line); !shown.empty() && on_line_) on_line_(shown);
    }
}

GitChild run_network(const std::string& repo, const GitArgs& args, GitRunOptions options, const NetworkControl& control) {
    auto limit = control.silence_limit.value_or(default_silence_limit.stretched());
    options.cancel = control.cancel;
    options.silence_limit = limit;
    std::string err;
    ProgressLines progress(control.on_progress);
    // Replaces a handler the caller may have put in options.
    options.on_stderr = [&](std::string_view chunk) {
        err.append(chunk);
        progress.add(chunk);
    };
    GitChild child = run_checked(repo, args, options);
    child.err = std::move(err);
    if (child.cancelled) throw GitError(std::string(CANCELLED_PREFIX) + "The operation was cancelled.");
    if (child.silenced) {
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
        throw GitError(fmt::format("{}{}: git printed nothing for {} seconds, so it was stopped.", NO_ANSWER_PREFIX,
                                   seconds, seconds));
    }
    return child;
}

std::string run_network_ok(const std::string& repo, const GitArgs& args, const NetworkControl& control,
                           GitRunOptions options) {
    GitChild child = run_network(repo, args, std::move(options), control);
    // Comes after the cancel and silence checks, which have their own texts.
    if (!child.accepted) throw GitError(failure_message(child, args));
    return child.text();
}

}  // namespace quorvane::git
