#include "commands/shell/approved_program.hpp"

#include <condition_variable>
#include <iterator>
#include <mutex>
#include <set>

#include "commands/command_failure.hpp"
#include "platform/approved_programs.hpp"
#include "platform/program_approval.hpp"

namespace quorvane::commands {
namespace {

std::mutex state_mutex;
std::condition_variable question_closed;
std::set<std::string> refused_commands;  // refused this run, until another program is chosen
std::set<std::string> asked_commands;    // a question about them is open

// One dialog at a time, whatever it asks about.
std::mutex dialog_mutex;

[[noreturn]] void refuse(const std::string& command, const std::string& role) {
    throw CommandFailure("The " + role + " '" + command + "' was not approved, so it was not started");
}

}  // namespace

void require_approved_program(const std::string& command, const platform::OpenedProgram& opened,
                              const std::string& role, const std::string& given_file) {
    platform::ProgramToApprove program{command, opened.real_path(), role, opened.identity(), given_file};
    {
        std::unique_lock lock(state_mutex);
        question_closed.wait(lock, [&] { return !asked_commands.contains(command); });
        if (refused_commands.contains(command)) refuse(command, role);
        if (platform::is_program_approved(program)) return;
        asked_commands.insert(command);
    }
    bool approved = false;
    {
        std::lock_guard dialog(dialog_mutex);
        approved = platform::ask_approval(program);
    }
    {
        std::lock_guard lock(state_mutex);
        asked_commands.erase(command);
        if (!approved) refused_commands.insert(command);
        // An approval that could not be kept is asked for again next time.
        else platform::remember_program_approval(program);
    }
    question_closed.notify_all();
    if (!approved) refuse(command, role);
}

void forget_refusals_except(const std::string& chosen) {
    std::lock_guard lock(state_mutex);
    for (auto command = refused_commands.begin(); command != refused_commands.end();)
        command = *command == chosen ? std::next(command) : refused_commands.erase(command);
}

}  // namespace quorvane::commands
