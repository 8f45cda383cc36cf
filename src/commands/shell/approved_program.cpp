#include "commands/shell/approved_program.hpp"

#include <filesystem>
#include <mutex>

#include "commands/command_failure.hpp"
#include "platform/approved_programs.hpp"
#include "platform/program_approval.hpp"

namespace quorvane::commands {
namespace {

// One question at a time: a second call for the same program waits for the
// first answer instead of opening a second dialog.
std::mutex asking;

}  // namespace

void require_approved_program(const std::string& command, const std::string& role) {
    std::error_code error;
    auto real = std::filesystem::canonical(command, error);
    if (error) throw CommandFailure("The custom " + role + " '" + command + "' cannot be found");
    platform::ProgramToApprove program{command, real.string(), role};
    if (platform::is_program_approved(program)) return;
    std::lock_guard lock(asking);
    if (platform::is_program_approved(program)) return;
    if (!platform::ask_approval(program))
        throw CommandFailure("The " + role + " '" + command + "' was not approved, so it was not started");
    // An approval that could not be kept is asked for again next time.
    platform::remember_program_approval(program);
}

}  // namespace quorvane::commands
