#include "commands/shell/approved_program.hpp"

#include <condition_variable>
#include <filesystem>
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
// Both by the file the command resolves to, so another spelling of it (a link,
// "./", a doubled "/") is the same program, neither asked about again nor twice at once.
std::set<std::string> refused_files;  // refused this run, until another program is chosen
std::set<std::string> asked_files;    // a question about them is open

// The file a command names, links resolved; the command itself when it names none.
std::string resolved_file(const std::string& command) {
    std::error_code error;
    auto real = std::filesystem::canonical(command, error);
    return error ? command : real.string();
}

// One dialog at a time, whatever it asks about.
std::mutex dialog_mutex;

[[noreturn]] void refuse(const std::string& command, const std::string& role) {
    throw CommandFailure("The " + role + " '" + command + "' was not approved, so it was not started");
}

}  // namespace

void require_approved_program(const std::string& command, const platform::OpenedProgram& opened,
                              const std::string& role, const std::string& given_file) {
    platform::ProgramToApprove program{command, opened.real_path(), role, opened.identity(), given_file};
    const std::string& file = opened.real_path();
    {
        std::unique_lock lock(state_mutex);
        question_closed.wait(lock, [&] { return !asked_files.contains(file); });
        if (refused_files.contains(file)) refuse(command, role);
        if (platform::is_program_approved(program)) return;
        asked_files.insert(file);
    }
    bool approved = false;
    {
        std::lock_guard dialog(dialog_mutex);
        approved = platform::ask_approval(program);
    }
    {
        std::lock_guard lock(state_mutex);
        asked_files.erase(file);
        if (!approved) refused_files.insert(file);
        // An approval that could not be kept is asked for again next time.
        else platform::remember_program_approval(program);
    }
    question_closed.notify_all();
    if (!approved) refuse(command, role);
}

void forget_refusals_except(const std::string& chosen) {
    const std::string kept = resolved_file(chosen);
    std::lock_guard lock(state_mutex);
    for (auto file = refused_files.begin(); file != refused_files.end();)
        file = *file == kept ? std::next(file) : refused_files.erase(file);
}

}  // namespace quorvane::commands
