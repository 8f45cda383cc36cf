#pragma once
// Committing: a new commit or an amend of the last one, read back as the page
// lists commits; and the last commit's message.
#include <optional>
#include <string>
#include <string_view>

#include "git/failure_table.hpp"
#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

// Its text is the failure table's, so the page says it in the user's language.
inline constexpr std::string_view amend_head_moved_message =
    repository_refusal_templates[static_cast<std::size_t>(RepositoryRefusal::amend_head_moved)];

// `git commit [--amend] -m message`; an empty or blank message is refused first
// ("Commit message cannot be empty"). The reply is the new HEAD commit. Without
// a name or e-mail address for git to record, the failure is "IDENTITY_UNKNOWN: "
// followed by git's text. An amend given `expected_head` (the commit the user
// loaded) is refused while HEAD is another commit: it would rewrite a commit
// the user never saw and replace its message.
Result<Commit> commit_changes(const std::string& repo, const std::string& message, bool amend,
                              const std::optional<std::string>& expected_head = std::nullopt);

// HEAD's full message, without trailing white space, and the commit it was read from.
struct HeadMessage {
    std::string hash;
    std::string message;
};
Result<HeadMessage> head_commit_message(const std::string& repo);

}  // namespace quorvane::git
