#pragma once
#include "lib/command_entry.hpp"

namespace quorvane::lib {

// The program's command tables, one per command family. Each family's commands
// are lines of src/lib/command_table/<family>.json, from which the build writes
// the family's C++ table and the page's typed command module: adding a command is
// one line there plus its function in src/commands.
extern const CommandTable settings_shell_commands;
extern const CommandTable git_read_commands;
extern const CommandTable git_ops_commands;
extern const CommandTable ai_commands;
extern const CommandTable uasset_commands;

std::span<const CommandTable> program_command_tables();

}  // namespace quorvane::lib
