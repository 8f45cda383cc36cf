/*
 * Lists the commands that compare, summarize and trace the history of uasset files, searched last
 * of all the families.
 */
#include "commands/uasset/uasset_commands.hpp"
#include "lib/command_binding.hpp"
#include "lib/command_table.hpp"
#include "uasset/json.hpp"

namespace quorvane::lib {

// The diff takes two revisions, oldRev and newRev, while the summary takes a single rev.
constexpr CommandEntry uasset_entries[] = {
    command<"uasset_diff", &commands::uasset_diff, "repoPath", "filePath", "oldRev", "newRev", "includeEditorInternal">(),
    command<"uasset_summary", &commands::uasset_summary, "repoPath", "filePath", "rev">(),
    command<"get_uasset_file_history", &commands::get_uasset_file_history, "repoPath", "filePath", "limit">(),
};
const CommandTable uasset_commands{uasset_entries};

}  // namespace quorvane::lib
