#pragma once
// A path argument with a NUL byte would be cut short by every system call and
// name another file than the one the page sent: refuse it before the disk is touched.
#include <string>
#include <string_view>

#include "commands/command_failure.hpp"
#include "git/failure_table.hpp"

namespace quorvane::commands {

inline constexpr std::string_view NUL_IN_PATH = git::repository_refusal_templates[static_cast<std::size_t>(git::RepositoryRefusal::path_holds_nul)];

inline void require_no_nul(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) throw CommandFailure(std::string(NUL_IN_PATH));
}

}  // namespace quorvane::commands
