#pragma once
// git commands that talk to a remote (fetch, pull, push, Git LFS transfers):
// they report their progress, can be cancelled, and are ended when git prints
// nothing for the silence limit, so a remote that never answers cannot hold a
// task (and the user) forever.
//
//   git::NetworkControl control;
//   control.cancel = signal;                               // raised by the page's Cancel
//   control.on_progress = [&](std::string_view line) {};   // the latest progress line
//   GitChild fetched = git::run_network(repo, {"fetch", "--progress", "origin"}, {}, control);
//
// A cancelled run throws GitError("CANCELLED: ..."), a silenced one
// GitError("NO_ANSWER: <seconds>: ..."); the page words both in the user's language.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "git/core.hpp"
#include "git/failure_table.hpp"  // CANCELLED_PREFIX, NO_ANSWER_PREFIX
#include "platform/cancel_signal.hpp"
#include "platform/wait_limit.hpp"

namespace quorvane::git {

inline constexpr platform::WaitLimit default_silence_limit{std::chrono::seconds(60)};

struct NetworkControl {
    std::shared_ptr<platform::CancelSignal> cancel;
    // nullopt: default_silence_limit.
    std::optional<std::chrono::milliseconds> silence_limit;
    // Called on the running thread with each new progress line (never empty).
    std::function<void(std::string_view line)> on_progress;
};

// Runs git under the control; standard error is still kept whole in the child
// for its failure message. A start failure, a cancel and the silence limit throw GitError.
GitChild run_network(const std::string& repo, const GitArgs& args, GitRunOptions options, const NetworkControl& control);

// run_network that also throws git's failure text when git refuses; returns standard output.
std::string run_network_ok(const std::string& repo, const GitArgs& args, const NetworkControl& control,
                           GitRunOptions options = {});

// Cuts git's progress output into the lines a terminal would show: a line ends
// at LF or CR, and each finished, non-empty one is handed over.
class ProgressLines {
public:
    explicit ProgressLines(std::function<void(std::string_view)> on_line) : on_line_(std::move(on_line)) {}
    void add(std::string_view chunk);

private:
    std::function<void(std::string_view)> on_line_;
    std::string pending_;
};

}  // namespace quorvane::git
