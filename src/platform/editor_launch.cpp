/*
 * Turns an editor's name and arguments into a LaunchRequest, which the caller still has to start.
 * The unqualified functions forward to the rule set picked at build time. Both rule sets are
 * compiled on either platform.
 */
#include "platform/editor_launch.hpp"

namespace quorvane::platform {

#ifdef _WIN32
namespace chosen_rules = windows_rules;
#else
namespace chosen_rules = linux_rules;
#endif

LaunchRequest editor_launch(const std::string& program, std::vector<std::string> args) {
    return chosen_rules::editor_launch(program, std::move(args));
}

bool is_absolute_program_path(std::string_view program) { return chosen_rules::is_absolute_program_path(program); }

namespace windows_rules {

LaunchRequest editor_launch(const std::string& program, std::vector<std::string> args) {
    if (is_absolute_program_path(program)) return LaunchRequest{program, std::move(args), std::nullopt};
    // "code" with "a.txt" becomes cmd /c code a.txt.
    std::vector<std::string> cmd_args{"/c", program};
    cmd_args.insert(cmd_args.end(), args.begin(), args.end());
    return LaunchRequest{"cmd", std::move(cmd_args), std::nullopt};
}

bool is_absolute_program_path(std::string_view program) {
    // Guards the reads up to program[2]; "C:" fails here and "C:x" below, as both depend on the
    // drive's current folder.
    if (program.size() < 3) return false;
    char drive = program[0];
    bool letter = (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
    return letter && program[1] == ':' && (program[2] == '\\' || program[2] == '/');
}

}  // namespace windows_rules

namespace linux_rules {

LaunchRequest editor_launch(const std::string& program, std::vector<std::string> args) {
    return LaunchRequest{program, std::move(args), std::nullopt};
}

// The empty test comes first because front() on an empty view is undefined.
bool is_absolute_program_path(std::string_view program) { return !program.empty() && program.front() == '/'; }

}  // namespace linux_rules

}  // namespace quorvane::platform
