#pragma once
// The texts of the kinds in git/failure_kinds.json that the page words itself, their places filled in.
#include <string>
#include <string_view>

#include "git/failure_table.hpp"

namespace quorvane::git {

// `text` with each {place} and {other} replaced; any other {name} stays as it is.
std::string filled_template(std::string_view text, std::string_view place, std::string_view other);

std::string repository_refusal(RepositoryRefusal kind, std::string_view place = {}, std::string_view other = {});

std::string settings_file_reason(SettingsFileReason kind, std::string_view place = {});

}  // namespace quorvane::git
