#pragma once
// Replacing the running program by a fresh start of a program file (a restart).
#include <string>
#include <vector>

namespace quorvane::platform {

// Starts `program` in place of the running process with `arguments` (the first
// is the program's name as it was started). Returns only when that failed.
void replace_running_program(const std::string& program, std::vector<std::string> arguments);

}  // namespace quorvane::platform
