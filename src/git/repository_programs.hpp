#pragma once
// Programs that a repository's own configuration names: an fsmonitor hook
// (core.fsmonitor set to a program), clean, smudge and process filters, hooks.
// A writing command runs them as users expect (a pre-commit hook, the LFS clean
// filter on staging). A reading command (open, status, history, every diff, file
// reads, listings) never does, so a repository unpacked from an archive with a
// hostile .git/config cannot run code because the user opened or browsed it.
//
//   {
//       git::WritingCommand writing;      // this thread runs a writing command
//       run_git(repo, {"commit", ...});   // hooks and filters run
//   }
//   run_git(repo, {"status"});            // reading: none of them run
//
// What a reading git child gets: core.fsmonitor=false (unless it is git's own
// daemon, core.fsmonitor=true), core.hooksPath pointing nowhere, no optional
// index writes (GIT_OPTIONAL_LOCKS=0), and the filter drivers and Git LFS
// transfer programs that the repository's own configuration (local or worktree
// scope) names emptied, so only the user's own filters and Git LFS's standard
// filter commands run.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/process.hpp"

namespace quorvane::git {

// Marks the calling thread as running a writing command for its lifetime.
class WritingCommand {
public:
    WritingCommand();
    ~WritingCommand();
    WritingCommand(const WritingCommand&) = delete;
    WritingCommand& operator=(const WritingCommand&) = delete;

private:
    bool outer_;
};

// Whether the calling thread runs a writing command.
bool in_writing_command();

// The environment overrides of a git child in `repo`: nothing for a writing
// command, else what keeps the repository's own programs from running.
std::vector<platform::EnvOverride> repository_program_environment(const std::string& repo);

// One configuration entry as `git config --show-scope -z` prints it.
struct ConfigEntry {
    std::string scope;
    std::string key;
    std::optional<std::string> value;  // absent: the key stands alone (boolean true)
};
std::vector<ConfigEntry> parse_scoped_config(std::string_view output);

// The settings that stop the repository's programs, given the entries of
// core.fsmonitor, filter.*.{clean,smudge,process}, lfs.customtransfer.*.path and
// lfs.standalonetransferagent.
std::vector<std::pair<std::string, std::string>> reading_overrides(const std::vector<ConfigEntry>& entries);

}  // namespace quorvane::git
