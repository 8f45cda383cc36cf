#pragma once
// What a git child keeps of the environment the program was started with.
//
// git and Git LFS read many variables besides their configuration: some say
// which repository, index, object store or refs git works on, some how it reads
// paths and words its output, some name a program to run or a way to reach
// another machine. Whatever started the program (a shell, a git hook, an IDE)
// may have left any of them set. So a git child keeps only what is the user's
// own (identity, configuration files, traces) and what the program decides
// itself is set again after:
//
//   for (auto& removal : inherited_environment_removals(environ, reading)) ...
//
// A reading git keeps no GIT_* variable the table does not call the user's; a
// writing git (one the user started) keeps also the programs and transports the
// user chose (GIT_SSH_COMMAND for a push) and variables the table does not know.
#include <span>
#include <string_view>
#include <vector>

#include "platform/process.hpp"

namespace quorvane::git {

enum class EnvironmentUse {
    where,    // which repository and what of it git sees: never inherited
    output,   // how git reads paths and words its output, decided by the program: never inherited
    program,  // names a program to run or a way to reach another machine: a reading git never gets it
    user,     // the user's identity, configuration files and diagnostics: always kept
};

struct EnvironmentVariable {
    // The name, or a prefix ending in '*' ("GIT_TRACE*").
    std::string_view name;
    EnvironmentUse use;
};

std::span<const EnvironmentVariable> git_environment_variables();

// The table entry that `name` is an instance of, or nullptr.
const EnvironmentVariable* git_environment_variable(std::string_view name);

// The variables of `environment` ("NAME=value" strings, ending with nullptr, as
// environ) that a git child must not inherit, as removals.
std::vector<platform::EnvOverride> inherited_environment_removals(const char* const* environment, bool reading);

}  // namespace quorvane::git
