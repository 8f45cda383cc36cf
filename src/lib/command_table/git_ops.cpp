#include "lib/command_binding.hpp"
#include "lib/command_table.hpp"

namespace quorvane::lib {

// Add lines as: command<"name", &commands::name, "argKey", ...>(),
// constexpr CommandEntry git_ops_entries[] = {};
const CommandTable git_ops_commands{};

}  // namespace quorvane::lib
