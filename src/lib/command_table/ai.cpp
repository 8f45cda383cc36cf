#include "commands/secrets/api_keys.hpp"
#include "lib/command_binding.hpp"
#include "lib/command_table.hpp"

namespace quorvane::lib {

constexpr CommandEntry ai_entries[] = {
    command<"set_api_key", &commands::set_api_key, "provider", "key">(),
    command<"get_api_key", &commands::get_api_key, "provider">(),
    command<"has_api_key", &commands::has_api_key, "provider">(),
    command<"delete_api_key", &commands::delete_api_key, "provider">(),
};
const CommandTable ai_commands{ai_entries};

}  // namespace quorvane::lib
