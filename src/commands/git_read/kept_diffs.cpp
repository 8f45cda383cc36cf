/*
 * Holds the two process-wide stores behind the keep and find functions, one for diffs and one for
 * file lines. Each has its own lock, count and room, so keeping many diffs never pushes out file
 * lines.
 */
#include "commands/git_read/kept_diffs.hpp"

namespace quorvane::commands {
namespace {

// Never destroyed: a command may still run at exit.
KeptParts<git::FileDiff>& diffs() {
    static auto* kept = new KeptParts<git::FileDiff>("diff-");
    return *kept;
}

// The prefix must differ from the other store's, since both number from 1.
KeptParts<git::FileWithChanges>& file_lines() {
    static auto* kept = new KeptParts<git::FileWithChanges>("lines-");
    return *kept;
}

}  // namespace

std::string keep_diff(std::shared_ptr<const git::FileDiff> diff) { return diffs().keep(std::move(diff)); }

std::shared_ptr<const git::FileDiff> kept_diff(const std::string& token) { return diffs().find(token); }

std::string keep_file_lines(std::shared_ptr<const git::FileWithChanges> content) { return file_lines().keep(std::move(content)); }

std::shared_ptr<const git::FileWithChanges> kept_file_lines(const std::string& token) { return file_lines().find(token); }

}  // namespace quorvane::commands
