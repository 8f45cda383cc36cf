#include "lib/command_binding.hpp"
#include "lib/command_table.hpp"

namespace quorvane::lib {

// Add lines as: command<"name", &commands::name, "argKey", ...>(),
// constexpr CommandEntry settings_shell_entries[] = {};
const CommandTable settings_shell_commands{};

}  // namespace quorvane::lib
