/*
 * Creates or amends a commit and reads HEAD back, either as a parsed log record or as hash and
 * message. The bodies throw GitError at the first failed step, and checked() turns that into the
 * returned failure. In commit_changes the order matters: the blank message and moved HEAD tests
 * run before git commit, so a refusal there leaves the repository unchanged.
 */
#include "git/commit.hpp"

#include "git/checked_run.hpp"
#include "git/failure.hpp"
#include "git/log.hpp"
#include "git/repository_refusal.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

Commit read_head_commit(const std::string& repo) {
    std::string output = run_ok(repo, {"log", "-1", commit_log_table.format_argument()});
    auto commit = commit_log_table.parse_record(trim(output));
    if (!commit) throw GitError(repository_refusal(RepositoryRefusal::commit_info_unreadable));
    return *commit;
}

}  // namespace

Result<Commit> commit_changes(const std::string& repo, const std::string& message, bool amend,
                              const std::optional<std::string>& expected_head) {
    return checked([&] {
        if (trim(message).empty()) throw GitError(repository_refusal(RepositoryRefusal::commit_message_empty));
        // Without an expected head the amend goes ahead unchecked, and for a plain commit the
        // value is ignored.
        if (amend && expected_head) {
            // The trailing newline of rev-parse has to go, or the comparison with the bare id
            // would fail each time.
            std::string head(trim(run_ok(repo, {"rev-parse", "--verify", "--quiet", "HEAD^{commit}"})));
            if (head != *expected_head) throw GitError(std::string(amend_head_moved_message));
        }
        GitArgs args{"commit"};
        if (amend) args.push_back("--amend");
        args.push_back("-m");
        args.push_back(message);
        // run_checked is used here and not run_ok because the finished child is needed to classify
        // the failure.
        GitChild committed = run_checked(repo, args);
        if (!committed.accepted) {
            std::string failure = failure_message(committed, args);
            // The page words this one for the user and keeps git's text behind it.
            if (classify_failure(committed) == FailureKind::identity_unknown)
                throw GitError(std::string(IDENTITY_UNKNOWN_PREFIX) + failure);
            throw GitError(failure);
        }
        // The commit already exists at this point, so a failure here reports an unreadable record,
        // not a commit that was not made.
        return read_head_commit(repo);
    });
}

Result<HeadMessage> head_commit_message(const std::string& repo) {
    return checked([&] {
        // One read, so the message is the named commit's whatever is committed meanwhile.
        std::string output = run_ok(repo, {"log", "-1", "--format=%H%n%B"});
        std::string_view text = output;
        // The format puts the hash on the first line, so the first LF separates it from the
        // message, whose own line breaks stay intact.
        std::size_t lf = text.find('\n');
        if (lf == std::string_view::npos) throw GitError(repository_refusal(RepositoryRefusal::commit_info_unreadable));
        return HeadMessage{std::string(text.substr(0, lf)), std::string(trim_end(text.substr(lf + 1)))};
    });
}

}  // namespace quorvane::git
