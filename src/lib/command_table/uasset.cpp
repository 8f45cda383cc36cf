#include "lib/command_binding.hpp"
#include "lib/command_table.hpp"

namespace quorvane::lib {

// Add lines as: command<"name", &commands::name, "argKey", ...>(),
// constexpr CommandEntry uasset_entries[] = {};
const CommandTable uasset_commands{};

}  // namespace quorvane::lib
