/*
 * Builds the null-terminated argument array execv needs from the caller's own strings and flushes
 * stdio first, because a successful execv discards unwritten buffers.
 */
#include "platform/process_image.hpp"

#include <unistd.h>

#include <cstdio>

namespace quorvane::platform {

void replace_running_program(const std::string& program, std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    if (!program.empty()) execv(program.c_str(), argv.data());
}

}  // namespace quorvane::platform
