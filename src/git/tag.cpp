/*
 * Lists, creates, deletes, restores and pushes tags by running git. Every function that takes a
 * tag name puts it through the same check first and then works with the trimmed name. Listing uses
 * one field table both to build git's format argument and to parse the answer. Deleting returns
 * the object id that restoring needs to put the tag back.
 */
#include "git/tag.hpp"

#include <fmt/format.h>

#include "git/checked_run.hpp"
#include "git/checks.hpp"
#include "git/network.hpp"
#include "git/repository_refusal.hpp"

namespace quorvane::git {
namespace {

std::optional<std::string> unless_empty(std::string_view value) {
    if (value.empty()) return std::nullopt;
    return std::string(value);
}

// For an annotated tag the short id is that of the tag object, not of its commit. For a
// lightweight one git takes date and subject from the commit, so a message does not prove that the
// tag is annotated.
constexpr LogField<Tag> tag_fields[] = {
    {"%(refname:short)", [](Tag& t, std::string_view v) { t.name = std::string(v); }},
    {"%(objectname:short)", [](Tag& t, std::string_view v) { t.hash = std::string(v); }},
    {"%(creatordate:iso)", [](Tag& t, std::string_view v) { t.date = unless_empty(v); }},
    {"%(subject)", [](Tag& t, std::string_view v) { t.message = unless_empty(v); }},
};

// The trimmed tag name, when it is one git accepts.
std::string checked_tag_name(const std::string& repo, const std::string& raw) {
    std::string name(trim(raw));
    if (name.empty()) throw GitError(repository_refusal(RepositoryRefusal::tag_name_empty));
    auto invalid = [&] { return GitError(repository_refusal(RepositoryRefusal::tag_name_invalid, name)); };
    // The check below would let a leading dash pass, because "refs/tags/-d" is a valid ref, but
    // the tag command would read "-d" as an option.
    if (name.front() == '-') throw invalid();
    // The throw inside the block is caught and thrown again as the same error, so a rejected name
    // and a GitError from the run end alike.
    try {
        if (!run_checked(repo, {"check-ref-format", "refs/tags/" + name}).accepted) throw invalid();
    } catch (const GitError&) {
        throw invalid();
    }
    return name;
}

}  // namespace

const FieldTable<Tag> tag_list_table{tag_fields, FormatSyntax::ref, Rest::in_last_field, 2};

Result<std::vector<Tag>> list_tags(const std::string& repo) {
    return checked([&] {
        // Version order compares numbers as numbers, and the minus reverses it: v1.10 comes before
        // v1.9.
        return tag_list_table.parse(run_ok(repo, {"tag", "-l", "--sort=-version:refname", tag_list_table.format_argument()}));
    });
}

Status create_tag(const std::string& repo, const std::string& tag_name, const std::optional<std::string>& commit_hash,
                  const std::optional<std::string>& message) {
    return checked([&] {
        std::string name = checked_tag_name(repo, tag_name);
        // Only creation refuses reserved names, so an existing tag with such a name can still be
        // deleted or pushed.
        if (is_reserved_ref_name(name)) throw GitError(repository_refusal(RepositoryRefusal::tag_name_invalid, name));
        if (ref_exists(repo, "refs/tags/" + name)) throw GitError(repository_refusal(RepositoryRefusal::tag_exists, name));
        std::string target = commit_hash ? std::string(trim(*commit_hash)) : "HEAD";
        check(validate_revision(target));
        // The trimmed text only decides the kind of tag; git receives the message as it was given.
        if (message && !trim(*message).empty())
            run_ok(repo, {"tag", "-a", name, target, "-m", *message});
        else
            run_ok(repo, {"tag", name, target});
    });
}

Result<std::string> delete_tag(const std::string& repo, const std::string& tag_name, bool delete_remote,
                               const NetworkControl& control) {
    return checked([&] {
        std::string name = checked_tag_name(repo, tag_name);
        // The id must be read before the deletion, as the name leads nowhere afterwards. A missing
        // tag fails here, with nothing deleted yet.
        std::string object(trim(run_ok(repo, {"rev-parse", "--verify", "refs/tags/" + name})));
        run_ok(repo, {"tag", "-d", name});
        if (!delete_remote) return object;
        // The full ref name keeps a branch of the same name on origin out of reach.
        GitArgs args{"push", "--progress", "origin", "--delete", "refs/tags/" + name};
        // A cancel or the silence limit throws with its mark, so the page words it.
        GitChild removed = run_network(repo, args, {}, control);
        if (!removed.accepted)
            throw GitError(repository_refusal(RepositoryRefusal::tag_remote_not_deleted, failure_message(removed, args)));
        return object;
    });
}

Status restore_tag(const std::string& repo, const std::string& tag_name, const std::string& object) {
    return checked([&] {
        std::string name = checked_tag_name(repo, tag_name);
        check(validate_object_id(object));
        // The empty old value: only while no tag of that name was made meanwhile.
        run_ok(repo, {"update-ref", "refs/tags/" + name, object, ""});
    });
}

Status push_tag(const std::string& repo, const std::string& tag_name, const std::optional<std::string>& remote,
                const NetworkControl& control) {
    return checked([&] {
        std::string name = checked_tag_name(repo, tag_name);
        std::string target = remote.value_or("origin");
        check(validate_revision(target));
        run_network_ok(repo, {"push", "--progress", target, "refs/tags/" + name}, control);
    });
}

}  // namespace quorvane::git
