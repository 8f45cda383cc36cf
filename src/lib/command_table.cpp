/*
 * Joins the family tables into the one list that find_command searches, in the order given here.
 */
#include "lib/command_table.hpp"

#include <array>

namespace quorvane::lib {

std::span<const CommandTable> program_command_tables() {
    // Static because the returned span only points at this array.
    static const std::array<CommandTable, 5> tables{settings_shell_commands, git_read_commands, git_ops_commands,
                                                    ai_commands, uasset_commands};
    return tables;
}

}  // namespace quorvane::lib
