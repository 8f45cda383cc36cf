#include "git/stash.hpp"

#include <fmt/format.h>

#include "git/checked_run.hpp"
#include "git/checks.hpp"
#include "git/diff_options.hpp"
#include "git/diff_parser.hpp"
#include "git/failure.hpp"
#include "git/repository_refusal.hpp"
#include "git/stash_apply_record.hpp"
#include "git/untracked_in_the_way.hpp"

namespace quorvane::git {
namespace {

void set_selector(StashEntry& entry, std::string_view selector) {
    if (auto open = selector.find('{'); open != selector.npos) {
        if (auto close = selector.find('}', open + 1); close != selector.npos)
            entry.index = parse_u32(selector.substr(open + 1, close - open - 1)).value_or(0);
    }
}
void set_hash(StashEntry& entry, std::string_view hash) { entry.hash = std::string(hash); }
// "On <branch>: <message>" or "WIP on <branch>: <commit> <subject>"; anything else is the message.
void set_subject(StashEntry& entry, std::string_view subject) {
    std::string_view lead;
    if (subject.starts_with("On "))
        lead = "On ";
    else if (subject.starts_with("WIP on "))
        lead = "WIP on ";
    if (lead.empty()) {
        entry.message = std::string(subject);
    } else if (auto colon = subject.find(": "); colon != subject.npos) {
        entry.branch = std::string(subject.substr(lead.size(), colon - lead.size()));
        entry.message = std::string(subject.substr(colon + 2));
    } else {
        entry.branch = std::string(subject.substr(lead.size()));
    }
}
void set_date(StashEntry& entry, std::string_view date) { entry.date = std::string(date); }

constexpr LogField<StashEntry> stash_fields[] = {
    {"%gd", set_selector}, {"%H", set_hash}, {"%gs", set_subject}, {"%ci", set_date}};

// git stash push exits 0 when there was nothing to stash; that is a failure for the user.
void push(const std::string& repo, const GitArgs& args, const GitRunOptions& options) {
    GitChild pushed = run_checked(repo, args, options);
    if (!pushed.accepted) throw GitError(failure_message(pushed, args));
    if (classify_failure(pushed) == FailureKind::nothing_to_stash) throw GitError(std::string(NOTHING_TO_STASH));
}

// The selector of the entry at `index`, after checking that it is still the
// entry the caller listed when `expected_hash` is given.
std::string checked_selector(const std::string& repo, std::uint32_t index,
                             const std::optional<std::string>& expected_hash) {
    std::string selector = stash_selector(index);
    if (expected_hash) {
        GitChild found = run_checked(repo, {"rev-parse", "--verify", "--quiet", selector});
        std::string text = found.text();
        if (!found.accepted || trim(text) != trim(*expected_hash)) throw GitError(std::string(STASH_CHANGED));
    }
    return selector;
}

// git stash writes HEAD's files back in place of the stashed changes, removing
// untracked files that took a deleted file's place; those are refused here.
void refuse_untracked_in_the_way(const std::string& repo, const std::optional<std::string>& scope) {
    auto in_the_way = untracked_in_the_way(repo, std::string("HEAD"), scope).value();
    if (in_the_way.empty()) return;
    throw GitError(repository_refusal(RepositoryRefusal::stash_deletes_kept, in_the_way_place(in_the_way)));
}

Status restore(const std::string& repo, const char* verb, std::uint32_t index,
               const std::optional<std::string>& expected_hash) {
    return checked([&] {
        GitArgs args{"stash", verb, checked_selector(repo, index, expected_hash)};
        // Written before git runs, so an apply cut short still leaves its sides known.
        GitChild stash = run_checked(repo, {"rev-parse", "--verify", "-q", args[2] + "^{commit}"});
        GitChild head = run_checked(repo, {"rev-parse", "--verify", "-q", "HEAD^{commit}"});
        if (stash.accepted && head.accepted) record_stash_apply(repo, std::string(trim(stash.out)), std::string(trim(head.out)));
        GitChild restored = run_checked(repo, args);
        if (!stash_being_applied(repo)) forget_stash_apply(repo);
        if (restored.accepted) return;
        std::string failure = failure_message(restored, args);
        // git applied the tracked changes but found files in the way of the
        // untracked ones, and kept the entry: the page says so, not only git's refusal.
        if (classify_failure(failure) == FailureKind::untracked_not_restored)
            throw GitError(std::string(STASH_PARTLY_APPLIED_PREFIX) + failure);
        throw GitError(conflict_reply(std::move(failure), restored.other_stream()));
    });
}

}  // namespace

const FieldTable<StashEntry> stash_list_table{stash_fields, FormatSyntax::log};

std::string stash_selector(std::uint32_t index) { return "stash@{" + std::to_string(index) + "}"; }

Status stash_push(const std::string& repo, const std::optional<std::string>& message, bool include_untracked) {
    return checked([&] {
        GitArgs args{"stash", "push"};
        if (include_untracked) args.push_back("--include-untracked");
        if (message) {
            args.push_back("-m");
            args.push_back(*message);
        }
        if (!include_untracked) refuse_untracked_in_the_way(repo, std::nullopt);
        // No paths here; and with literal pathspecs git would leave untracked files out.
        GitRunOptions options;
        options.pathspecs = Pathspecs::glob;
        push(repo, args, options);
    });
}

Status stash_push_file(const std::string& repo, const std::string& file_path) {
    return checked([&] {
        check(guard_repo_relative_path(file_path));
        refuse_untracked_in_the_way(repo, file_path);
        push(repo, {"stash", "push", "-m", "Stash: " + file_path, "--", file_path}, {});
    });
}

Result<std::vector<StashEntry>> stash_list(const std::string& repo) {
    return checked([&] { return stash_list_table.parse(run_ok(repo, {"stash", "list", stash_list_table.format_argument()})); });
}

Status stash_pop(const std::string& repo, std::uint32_t index, const std::optional<std::string>& expected_hash) {
    return restore(repo, "pop", index, expected_hash);
}

Status stash_apply(const std::string& repo, std::uint32_t index, const std::optional<std::string>& expected_hash) {
    return restore(repo, "apply", index, expected_hash);
}

Result<std::string> stash_drop(const std::string& repo, std::uint32_t index, const std::optional<std::string>& expected_hash) {
    return checked([&] {
        std::string selector = checked_selector(repo, index, expected_hash);
        // What git prints afterwards ("Dropped refs/stash@{0} (25050ee...)"), read before it is gone.
        std::string commit(trim(run_ok(repo, {"rev-parse", "--verify", "--quiet", selector})));
        run_ok(repo, {"stash", "drop", selector});
        return commit;
    });
}

Status stash_store(const std::string& repo, const std::string& commit) {
    return checked([&] {
        bool object_id = commit.size() >= 7 && commit.size() <= 64 &&
                         commit.find_first_not_of("0123456789abcdef") == std::string::npos;
        if (!object_id) throw GitError(repository_refusal(RepositoryRefusal::revision_invalid, commit));
        // git stash store takes any commit; only an entry's own shape goes back on the list:
        // a commit whose second parent holds the index ("index on <branch>: ...").
        GitChild index = run_checked(repo, {"log", "-1", "--format=%s", commit + "^2", "--"});
        if (!index.accepted || !index.text().starts_with("index on "))
            throw GitError(repository_refusal(RepositoryRefusal::not_stash_commit, commit));
        // The entry's commit carries its list message ("WIP on main: ...") as its subject.
        std::string message(trim(run_ok(repo, {"log", "-1", "--format=%s", commit, "--"})));
        run_ok(repo, {"stash", "store", "-m", message, commit});
    });
}

Result<DiffResult> stash_diff(const std::string& repo, std::uint32_t index) {
    return checked([&] {
        std::string selector = stash_selector(index);
        auto show = [&](GitArgs args) {
            add_display_diff_options(args);
            args.push_back(selector);
            return args;
        };
        GitArgs with_untracked = show({"stash", "show", "-p", "-u"});
        GitChild shown = run_checked(repo, with_untracked);
        if (!shown.accepted) {
            GitArgs plain = show({"stash", "show", "-p"});
            shown = run_checked(repo, plain);
            if (!shown.accepted) throw GitError(failure_message(shown, plain));
        }
        return make_diff_result(parse_unified_diff(shown.text()));
    });
}

}  // namespace quorvane::git
