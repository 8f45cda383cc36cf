/*
 * Lists the commands for settings files and for opening editors, terminals and the file explorer.
 * This table comes first in program_command_tables, so its names are compared before those of the
 * other families.
 */
#include "commands/settings/settings_files.hpp"
#include "commands/shell/editors.hpp"
#include "commands/shell/file_explorer.hpp"
#include "commands/shell/handed_folders.hpp"
#include "commands/shell/terminal.hpp"
#include "lib/command_binding.hpp"
#include "lib/command_table.hpp"

namespace quorvane::lib {

// The settings rows identify a file by storeName and take no path, so the page names a store and
// the function has to find its file.
constexpr CommandEntry settings_shell_entries[] = {
    command<"read_settings_file", &commands::read_settings_file, "storeName">(),
    command<"write_settings_file", &commands::write_settings_file, "storeName", "content", "replaces">(),
    command<"set_aside_settings_file", &commands::set_aside_settings_file, "storeName">(),
    command<"take_unsaved_settings_write", &commands::take_unsaved_settings_write, "storeName">(),
    command<"show_in_file_explorer", &commands::show_in_file_explorer, "path">(),
    command<"open_terminal", &commands::open_terminal, "path">(),
    command<"detect_editors", &commands::detect_editors>(),
    command<"open_in_editor", &commands::open_in_editor, "editor", "path", "line">(),
    command<"take_handed_folders", &commands::take_handed_folders>(),
};
// Covers the whole array, so a row added above is found without further registration.
const CommandTable settings_shell_commands{settings_shell_entries};

}  // namespace quorvane::lib
