#pragma once
// The checks git commands start with, thrown as CommandFailure.
#include <string>

#include "commands/command_failure.hpp"
#include "git/checks.hpp"
#include "git/result.hpp"

namespace quorvane::commands {

// Throws CommandFailure("Not a valid git repository") unless `path` is a
// repository, or the reason git may not work there (git::check_repository).
inline void require_repository(const std::string& path) {
    if (auto checked = git::check_repository(path); !checked) throw CommandFailure(checked.error());
}

// Throws CommandFailure with the check's message when it failed.
inline void require(const git::Status& status) {
    if (!status) throw CommandFailure(status.error());
}

template <class T>
T take(git::Result<T>&& result) {
    if (!result) throw CommandFailure(result.error());
    return std::move(result).value();
}

}  // namespace quorvane::commands
