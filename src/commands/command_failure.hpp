#pragma once
#include <stdexcept>
#include <string>

namespace quorvane::commands {

// Thrown by a command to reply a user-facing failure message. Any other
// exception escaping a command is replied with its what() text as well; the
// process never ends for a failing command.
class CommandFailure : public std::runtime_error {
public:
    explicit CommandFailure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quorvane::commands
