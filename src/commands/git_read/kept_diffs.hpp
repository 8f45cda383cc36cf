#pragma once
// Diffs too long for one reply, kept while the page reads their lines in parts:
// a few of the latest, each under a token of its own. A token whose diff was
// let go is simply not found.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "git/records.hpp"

namespace quorvane::commands {

// Keeps `diff` (dropping the oldest kept one beyond a few) and returns its token.
std::string keep_diff(std::shared_ptr<const git::FileDiff> diff);

// The diff kept under `token`, or nullptr when it is not kept (any more).
std::shared_ptr<const git::FileDiff> kept_diff(const std::string& token);

}  // namespace quorvane::commands
