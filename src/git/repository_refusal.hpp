#pragma once
// The text of a repository refusal (git/failure_kinds.json), its places filled in.
#include <string>
#include <string_view>

#include "git/failure_table.hpp"

namespace quorvane::git {

std::string repository_refusal(RepositoryRefusal kind, std::string_view place = {}, std::string_view other = {});

}  // namespace quorvane::git
