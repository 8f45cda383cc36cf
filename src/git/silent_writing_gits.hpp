#pragma once
// Writing gits that have printed nothing for the read time limit and still run.
//
// A writing command (a commit, a checkout, a merge) runs the repository's hooks
// and filters, which may take long, so it is never ended for being slow. But a
// git that waits for ever (a hook that never returns, a named pipe planted at
// one of git's files) must not leave the window waiting without a word: once
// such a git has been silent for the read time limit it is listed here, with
// the command it runs, until it ends; the user may stop it.
//
//   git::SilentWritingGit watch(repo, args, cancel);   // in the git core, for each writing git
//   options.on_silent = [&] { watch.silent(); };
//   ...
//   for (auto& git : git::silent_writing_gits()) ...   // what the window shows
//   git::stop_writing_git(id);                         // the user's Stop
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "git/records.hpp"
#include "platform/cancel_signal.hpp"

namespace quorvane::git {

struct SilentWritingGitEntry {
    std::uint64_t id = 0;
    std::string repository;  // the folder it runs in
    std::string command;     // "git commit", "git-lfs pull": the program and its subcommand
};

// One writing git, listed from silent() until it is destroyed.
class SilentWritingGit {
public:
    SilentWritingGit(std::string repository, std::string command, std::shared_ptr<platform::CancelSignal> cancel);
    ~SilentWritingGit();
    SilentWritingGit(const SilentWritingGit&) = delete;
    SilentWritingGit& operator=(const SilentWritingGit&) = delete;

    void silent();
    // Whether the user stopped it.
    bool stopped() const;

private:
    std::uint64_t id_;
    std::string repository_;
    std::string command_;
    std::shared_ptr<platform::CancelSignal> cancel_;
};

// The silent writing gits of `repository` (every repository when empty), oldest first.
std::vector<SilentWritingGitEntry> silent_writing_gits(const std::string& repository = {});

// Ends the listed git and everything it started; false when it is no longer listed.
bool stop_writing_git(std::uint64_t id);

}  // namespace quorvane::git
