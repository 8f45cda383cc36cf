#include "lib/command_binding.hpp"
#include "lib/command_table.hpp"

namespace quorvane::lib {

// Add lines as: command<"name", &commands::name, "argKey", ...>(),
// constexpr CommandEntry ai_entries[] = {};
const CommandTable ai_commands{};

}  // namespace quorvane::lib
