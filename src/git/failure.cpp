/*
 * Matches fixed English phrases in git's output and answers with a FailureKind. There are two
 * separate classifiers, one for commands in general and one for reads of a file at a revision;
 * both test their phrase groups in a fixed order and stop at the first hit, so the order of the
 * tests is the priority between kinds. The child overload and the conflict reply are built on the
 * general classifier, while the read classifier uses the search for a missing object as its last
 * test. No state is kept between calls.
 */
#include "git/failure.hpp"

#include <cctype>
#include <span>

#include "git/repository_refusal.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

constexpr std::string_view any_conflict[] = {
    "CONFLICT", "Automatic merge failed", "could not apply", "could not revert", "Merge conflict", "needs merge",
};
constexpr std::string_view merge_conflict[] = {"CONFLICT", "Automatic merge failed"};
constexpr std::string_view rebase_conflict[] = {"CONFLICT", "could not apply"};
constexpr std::string_view no_upstream[] = {"no upstream branch", "--set-upstream"};
constexpr std::string_view authentication[] = {
    "Authentication failed", "could not read Username", "could not read Password", "terminal prompts disabled",
    "Permission denied (publickey",
};
constexpr std::string_view not_a_repository[] = {"not a git repository"};
constexpr std::string_view untracked_not_restored[] = {"could not restore untracked files from stash"};
constexpr std::string_view diverged[] = {"reconcile divergent branches", "You have divergent branches"};
constexpr std::string_view identity_unknown[] = {
    "Author identity unknown", "Committer identity unknown", "Please tell me who you are", "empty ident name",
    "unable to auto-detect email address", "auto-detection is disabled",
};

// The spans point at arrays with static storage, so they stay valid after the return. `any` leaves
// the switch and shares the final return with a value outside the enum.
std::span<const std::string_view> conflict_texts(ConflictTexts which) {
    switch (which) {
        case ConflictTexts::merge: return merge_conflict;
        case ConflictTexts::rebase: return rebase_conflict;
        case ConflictTexts::any: break;
    }
    return any_conflict;
}

bool holds_any(std::string_view text, std::span<const std::string_view> phrases) {
    for (auto phrase : phrases)
        if (text.find(phrase) != std::string_view::npos) return true;
    return false;
}

}  // namespace

// Conflict comes first, so a text that also holds a later group's phrase is still a conflict.
// `conflicts` narrows only that first test: "could not apply 1a2b3c" is a conflict under `any` and
// `rebase`, but under `merge` it falls through to the later groups and ends as `other`.
FailureKind classify_failure(std::string_view text, ConflictTexts conflicts) {
    if (holds_any(text, conflict_texts(conflicts))) return FailureKind::conflict;
    if (holds_any(text, untracked_not_restored)) return FailureKind::untracked_not_restored;
    if (holds_any(text, diverged)) return FailureKind::diverged;
    if (holds_any(text, identity_unknown)) return FailureKind::identity_unknown;
    if (text.find(NOTHING_TO_STASH) != std::string_view::npos) return FailureKind::nothing_to_stash;
    if (holds_any(text, no_upstream)) return FailureKind::no_upstream;
    if (holds_any(text, authentication)) return FailureKind::authentication;
    if (holds_any(text, not_a_repository)) return FailureKind::not_a_repository;
    return FailureKind::other;
}

FailureKind classify_read_failure(std::string_view text) {
    std::string lower(text);
    // Folds ASCII letters only, leaving the bytes of multi-byte characters alone. The phrases
    // tested through `holds` must therefore be written in lower case.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    auto holds = [&](std::string_view phrase) { return lower.find(phrase) != std::string::npos; };
    // The last two: an index stage without the file (a side of a conflict that deleted it), and a
    // path the index does not hold at all.
    if (holds("does not exist in") || holds("exists on disk, but not in") || holds("but not at stage") ||
        holds("neither on disk nor in the index"))
        return FailureKind::path_not_in_revision;
    if (holds("invalid object name") || holds("not a valid object name") || holds("unknown revision") ||
        holds("bad revision"))
        return FailureKind::unknown_revision;
    // "lfs" can also occur in a path that git quotes, so the path and revision tests must come
    // before this one: "path 'lfs/a' does not exist in 'HEAD'" is a missing path.
    if (holds("smudge") || holds("lfs") || holds("external filter")) return FailureKind::filter_failed;
    if (!missing_promisor_object(text).empty()) return FailureKind::not_downloaded;
    return FailureKind::other;
}

std::string missing_promisor_object(std::string_view text) {
    constexpr std::string_view before = "could not fetch ";
    constexpr std::string_view after = " from promisor remote";
    // Resumes one character further after a failed candidate, so an earlier "could not fetch
    // origin" does not hide a later line that names an object.
    for (std::size_t at = text.find(before); at != std::string_view::npos; at = text.find(before, at + 1)) {
        std::size_t start = at + before.size();
        std::size_t end = start;
        while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
        // Needs at least 40 hex digits directly followed by `after`; an abbreviated name is passed
        // over. `end` is at most the text's size, so substr cannot throw, and a cut-off tail just
        // compares unequal.
        if (end - start >= 40 && text.substr(end, after.size()) == after) return std::string(text.substr(start, end - start));
    }
    return {};
}

std::string not_downloaded_message(std::string_view object) {
    return repository_refusal(RepositoryRefusal::content_not_downloaded, object, object);
}

// Recognises the message by the template's fixed parts. For a shape "A {place} B {other} C" the
// lead is "A " and the middle is " B "; 7 is the length of "{place}". The template must hold
// {place} before {other}, or the lengths computed here are wrong. What follows {other} is not
// compared.
bool is_not_downloaded_message(std::string_view text) {
    const std::string_view shape = repository_refusal_templates.at(static_cast<std::size_t>(RepositoryRefusal::content_not_downloaded));
    const std::size_t place = shape.find("{place}");
    const std::size_t other = shape.find("{other}");
    const std::string_view lead = shape.substr(0, place);
    const std::string_view middle = shape.substr(place + 7, other - place - 7);
    return text.starts_with(lead) && text.find(middle) != std::string_view::npos;
}

// Standard output is consulted only when standard error gives `other`, so any kind found on
// standard error wins.
FailureKind classify_failure(const GitChild& child, ConflictTexts conflicts) {
    FailureKind kind = classify_failure(child.err, conflicts);
    return kind != FailureKind::other ? kind : classify_failure(child.out, conflicts);
}

std::string last_meaningful_line(std::string_view text) {
    std::string_view found;
    std::size_t start = 0;
    // Splitting at "\r" too makes each progress update a line of its own, and the empty piece
    // inside "\r\n" is skipped as blank. From "50%\r100%\nfatal: x\nhint: y" the result is "fatal:
    // x". The loop ends because the last line sets `start` to size + 1.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(start, end - start));
        if (!line.empty() && !line.starts_with("hint:")) found = line;
        start = end + 1;
    }
    return std::string(found.empty() ? trim(text) : found);
}

std::string conflict_reply(std::string message, std::string_view other_stream, ConflictTexts conflicts) {
    if (classify_failure(message, conflicts) == FailureKind::conflict) return std::string(CONFLICT_PREFIX) + message;
    // Conflict is the first kind tested, so no other phrase in the stream can mask it here.
    if (classify_failure(other_stream, conflicts) != FailureKind::conflict) return message;
    std::string reply(CONFLICT_PREFIX);
    reply += message;
    // The newline only separates two texts; with an empty message the other stream follows the
    // prefix directly.
    if (!message.empty()) reply += '\n';
    reply += other_stream;
    return reply;
}

}  // namespace quorvane::git
