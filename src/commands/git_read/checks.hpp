#pragma once
// The checks every git read command starts with, thrown as CommandFailure.
#include <string>
#include <string_view>

#include "commands/command_failure.hpp"
#include "git/checks.hpp"
#include "git/result.hpp"

namespace quorvane::commands::git_read {

inline void require_repository(const std::string& path) {
    if (!git::is_git_repository(path)) throw CommandFailure(std::string(git::NOT_A_REPOSITORY));
}

inline void require(const git::Status& status) {
    if (!status) throw CommandFailure(status.error());
}

template <class T>
T take(git::Result<T>&& result) {
    if (!result) throw CommandFailure(result.error());
    return std::move(result).value();
}

}  // namespace quorvane::commands::git_read
