#pragma once
// A program named by a setting is started only once the user has approved it,
// outside the page, in a native dialog: the page writes the settings itself,
// so no check of the setting's text alone can tell the user's choice from its.
#include <string>

#include "platform/opened_program.hpp"

namespace quorvane::commands {

// Returns when `command` (an absolute path), open as `program`, was approved
// before as that very file, or the user approves it now; a command that names
// another or a changed file is asked for again. `role` says what the setting
// uses it as ("code editor"), `given_file` what it will be started with.
// After a refusal the file (by its real path, whatever spelling names it) is not
// asked about again until the setting names another program; calls made meanwhile wait for the one question open for
// their command. Throws CommandFailure when it is refused.
void require_approved_program(const std::string& command, const platform::OpenedProgram& program,
                              const std::string& role, const std::string& given_file);

// The setting now names `chosen`: refusals of every other program are forgotten,
// so choosing one of them again asks again.
void forget_refusals_except(const std::string& chosen);

}  // namespace quorvane::commands
