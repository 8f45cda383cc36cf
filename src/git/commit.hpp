#pragma once
// Committing: a new commit or an amend of the last one, read back as the page
// lists commits; and the last commit's message.
#include <string>

#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

// `git commit [--amend] -m message`; an empty or blank message is refused first
// ("Commit message cannot be empty"). The reply is the new HEAD commit. Without
// a name or e-mail address for git to record, the failure is "IDENTITY_UNKNOWN: "
// followed by git's text.
Result<Commit> commit_changes(const std::string& repo, const std::string& message, bool amend);

// The full message of HEAD, without trailing white space.
Result<std::string> head_commit_message(const std::string& repo);

}  // namespace quorvane::git
