#pragma once
// A program named by a setting is started only once the user has approved it,
// outside the page, in a native dialog: the page writes the settings itself,
// so no check of the setting's text alone can tell the user's choice from its.
#include <string>

namespace quorvane::commands {

// Returns when `command` (an absolute path) was approved before, or the user
// approves it now; a command that names another file than at its approval is
// asked for again. `role` says what the setting uses it as ("code editor").
// Throws CommandFailure when it is refused or cannot be found.
void require_approved_program(const std::string& command, const std::string& role);

}  // namespace quorvane::commands
