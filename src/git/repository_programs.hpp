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
// What a reading git child gets, through git's environment configuration
// (GIT_CONFIG_PARAMETERS, after whatever the program inherited there, so that
// nothing comes after them), which every git it starts inherits (a submodule's
// git, `git credential` under Git LFS, a lazy fetch): each setting of
// git/program_settings.hpp that names a program or a transport neutralised, for
// every driver the repository's configuration, any file it includes and every
// submodule's own git folder name (except Git LFS's standard filter commands,
// which run the user's git-lfs); no transport at all (GIT_ALLOW_PROTOCOL empty,
// protocol.allow=never); no prompt, askpass or ssh program from the environment;
// Git LFS reading only objects already local (GIT_LFS_SKIP_SMUDGE=1); no
// optional index writes (GIT_OPTIONAL_LOCKS=0).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "git/repository_pin.hpp"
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

// Marks the calling thread as reading for its lifetime, inside a writing command
// too: what a command reads back after its change is read as every reading
// command reads it, so it equals what the page would read next.
class ReadingCommand {
public:
    ReadingCommand();
    ~ReadingCommand();
    ReadingCommand(const ReadingCommand&) = delete;
    ReadingCommand& operator=(const ReadingCommand&) = delete;

private:
    bool was_writing_;
};

// Whether the calling thread runs a writing command.
bool in_writing_command();

// The environment overrides of a git child in `repo`: nothing for a writing
// command, else what keeps the repository's own programs from running.
std::vector<platform::EnvOverride> repository_program_environment(const RepositoryPin& pin);

// One configuration entry as `git config --show-origin -z --list` prints it
// (with --show-scope: the scope first; a submodule's file counts as "local").
struct ConfigEntry {
    std::string scope;
    std::string key;
    std::optional<std::string> value;  // absent: the key stands alone (boolean true)
    std::string origin = {};           // "file:<path>", "command line:", ...
};
std::vector<ConfigEntry> parse_config_listing(std::string_view output, bool scoped, std::string_view file_scope = "local");

// One entry of GIT_CONFIG_PARAMETERS, quoted as git quotes it.
std::string config_parameter(std::string_view key, std::string_view value);

// The settings a reading git gets, given every configuration entry it would read.
std::vector<std::pair<std::string, std::string>> reading_overrides(const std::vector<ConfigEntry>& entries);

}  // namespace quorvane::git
