/*
 * Turns git's listings into commit records, history graph records and a map from commit id to
 * labels. Each listing has a field table that supplies the format argument for the git command and
 * then parses that command's output, so one array fixes both the order asked for and the order
 * read. The graph page runs again without HEAD when the current branch has no commit. branch_heads
 * joins references, HEAD and stashes under their commit ids.
 */
#include "git/log.hpp"

#include <fmt/format.h>

#include <unordered_map>

#include "git/runner.hpp"
#include "git/text.hpp"

namespace quorvane::git {

namespace {

constexpr LogField<Commit> commit_fields[] = {
    {"%H", [](Commit& c, std::string_view v) { c.hash.assign(v); }},
    {"%h", [](Commit& c, std::string_view v) { c.short_hash.assign(v); }},
    {"%an", [](Commit& c, std::string_view v) { c.author.assign(v); }},
    {"%ae", [](Commit& c, std::string_view v) { c.author_email.assign(v); }},
    {"%aI", [](Commit& c, std::string_view v) { c.date.assign(v); }},
    {"%P", [](Commit& c, std::string_view v) {
         // %P is one field of space-separated hashes: a root commit leaves parents empty, a merge
         // adds several.
         for (auto parent : split_words(v)) c.parents.emplace_back(parent);
     }},
    {"%s", [](Commit& c, std::string_view v) { c.message.assign(v); }},
};

constexpr LogField<GraphCommit> graph_fields[] = {
    {"%H", [](GraphCommit& c, std::string_view v) { c.sha.assign(v); }},
    {"%P", [](GraphCommit& c, std::string_view v) {
         for (auto parent : split_words(v)) c.parents.push_back(ShaRef{std::string(parent)});
     }},
    {"%an", [](GraphCommit& c, std::string_view v) { c.commit.author.name.assign(v); }},
    {"%ae", [](GraphCommit& c, std::string_view v) { c.commit.author.email.assign(v); }},
    {"%aI", [](GraphCommit& c, std::string_view v) { c.commit.author.date.assign(v); }},
    {"%s", [](GraphCommit& c, std::string_view v) { c.commit.message.assign(v); }},
};

// A reference as the branch heads read it: its object, the object a tag peels to, its full name.
struct RefLabel {
    std::string object;
    std::string peeled;
    std::string name;
};

void set_object(RefLabel& r, std::string_view v) { r.object = std::string(trim(v)); }
void set_name(RefLabel& r, std::string_view v) { r.name = std::string(trim(v)); }

// %(*objectname) is empty unless the reference points at a tag object; branch_heads relies on that
// to choose the target.
constexpr LogField<RefLabel> ref_label_fields[] = {
    {"%(objectname)", set_object},
    {"%(*objectname)", [](RefLabel& r, std::string_view v) { r.peeled = std::string(v); }},
    {"%(refname)", set_name},
};
const FieldTable<RefLabel> ref_label_table{ref_label_fields, FormatSyntax::ref};

// A stash as the branch heads label it: its commit and its "stash@{n}" selector.
constexpr LogField<RefLabel> stash_label_fields[] = {{"%H", set_object}, {"%gd", set_name}};
const FieldTable<RefLabel> stash_label_table{stash_label_fields, FormatSyntax::log};

}  // namespace

const FieldTable<Commit> commit_log_table{commit_fields, FormatSyntax::log, Rest::in_last_field};
const FieldTable<GraphCommit> graph_log_table{graph_fields, FormatSyntax::log};

std::optional<Commit> parse_commit_log_line(std::string_view line) { return commit_log_table.parse_record(line); }

Result<std::vector<Commit>> commit_log(const std::string& repo, std::uint32_t limit, std::uint32_t skip) {
    GitArgs args = {"log", fmt::format("-{}", limit), commit_log_table.format_argument(), "--all"};
    if (skip != 0) args.push_back(fmt::format("--skip={}", skip));
    args.push_back("--");
    auto output = run_git(repo, args);
    if (!output) return fail(output.error());
    return commit_log_table.parse(output.value());
}

std::vector<std::string> graph_log_args(std::uint32_t limit, std::uint32_t skip, bool include_head) {
    std::vector<std::string> args = {"log"};
    if (include_head) args.push_back("HEAD");
    for (const char* arg : {"--branches", "--remotes", "--tags"}) args.emplace_back(arg);
    args.push_back(graph_log_table.format_argument());
    args.emplace_back("--topo-order");
    args.emplace_back("-n");
    args.push_back(std::to_string(limit));
    args.emplace_back("--skip");
    args.push_back(std::to_string(skip));
    args.emplace_back("--");
    return args;
}

std::vector<std::string> graph_walk_args(const HistoryTips& tips) {
    std::vector<std::string> args = {"log"};
    if (tips.include_head) args.push_back("HEAD");
    args.emplace_back("--branches");
    args.emplace_back("--remotes");
    // An empty list differs from no list: it adds no tag tips, while nullopt falls back to every
    // tag.
    if (tips.tags) args.insert(args.end(), tips.tags->begin(), tips.tags->end());
    else args.emplace_back("--tags");
    args.push_back(graph_log_table.format_argument());
    args.emplace_back("--topo-order");
    args.emplace_back("--");
    return args;
}

std::optional<GraphCommit> parse_graph_line(std::string_view line) { return graph_log_table.parse_record(line); }

std::vector<GraphCommit> parse_graph_log(std::string_view output) { return graph_log_table.parse(output); }

namespace {

// Fails only when run_git_child does; a git that ran and refused comes back with accepted false,
// for graph_log to examine.
Result<GitChild> run_graph_log(const std::string& repo, std::uint32_t limit, std::uint32_t skip, bool include_head) {
    auto child = run_git_child(repo, graph_log_args(limit, skip, include_head), graph_log_options());
    if (!child) return fail(fmt::format("Failed to run git log: {}", child.error()));
    return child;
}

}  // namespace

GitRunOptions graph_log_options() {
    GitRunOptions options;
    options.config_args = false;
    options.untranslated = false;
    options.pathspecs = Pathspecs::glob;
    return options;
}

bool head_is_unborn(const std::string& repo) {
    // symbolic-ref succeeds on a branch name even before its first commit, while rev-parse needs
    // something to resolve. A detached HEAD fails the first test, so it never counts as unborn.
    return run_git(repo, {"symbolic-ref", "-q", "HEAD"}).ok() &&
           !run_git(repo, {"rev-parse", "--verify", "-q", "HEAD"}).ok();
}

Result<std::vector<GraphCommit>> graph_log(const std::string& repo, std::uint32_t limit, std::uint32_t skip) {
    auto run = run_graph_log(repo, limit, skip, true);
    if (!run) return fail(run.error());
    // Naming an unborn HEAD makes git log fail, so that case is tested only after a refusal and a
    // normal page costs no extra git runs. Other refusals keep the first result and are reported
    // below.
    if (!run->accepted && head_is_unborn(repo)) {
        run = run_graph_log(repo, limit, skip, false);
        if (!run) return fail(run.error());
    }
    if (!run->accepted) return fail("Git log failed: " + decode_utf8_lossy(run->err));
    return parse_graph_log(run->text());
}

Result<Json> branch_heads(const std::string& repo) {
    // ordered_json lookups are linear; index the ids in a hash map.
    std::unordered_map<std::string, std::size_t> index;
    std::vector<std::pair<std::string, std::vector<std::string>>> labels;
    auto add = [&](std::string_view id, std::string label) {
        // labels keeps ids in first-seen order and index holds their positions. A new id gets the
        // current size, the slot emplace_back then fills; a repeated id finds its old slot. Ids A,
        // B, A give slots 0, 1, 0, and A ends with two labels.
        auto [found, fresh] = index.try_emplace(std::string(id), labels.size());
        if (fresh) labels.emplace_back(std::string(id), std::vector<std::string>{});
        labels[found->second].second.push_back(std::move(label));
    };
    auto refs = run_git(repo, {"for-each-ref", ref_label_table.format_argument(), "refs/heads", "refs/remotes",
                               "refs/tags"});
    if (!refs) return fail(refs.error());
    for (const auto& ref : ref_label_table.parse(refs.value())) {
        std::string_view object = ref.object, peeled = ref.peeled, name = ref.name;
        // An annotated tag's own id is that of the tag object, so its label goes to the peeled
        // one; a lightweight tag has nothing peeled and keeps its own.
        std::string_view target = name.starts_with("refs/tags/") && !peeled.empty() ? peeled : object;
        if (name.starts_with("refs/tags/")) {
            // The offsets 10, 13 and 11 are the lengths of the prefixes tested: "refs/tags/v1"
            // becomes "tag:v1".
            add(target, "tag:" + std::string(name.substr(10)));
        } else if (name.starts_with("refs/remotes/")) {
            std::string_view rest = name.substr(13);
            // A remote's HEAD is normally a symbolic reference to one of its branches and would
            // label that commit twice.
            if (rest == "HEAD" || rest.ends_with("/HEAD")) continue;
            add(target, "remote:" + std::string(rest));
        } else if (name.starts_with("refs/heads/")) {
            add(target, std::string(name.substr(11)));
        }
    }
    // rev-parse fails while there is no commit; HEAD is then left out instead of failing the whole
    // map.
    if (auto head = run_git(repo, {"rev-parse", "--verify", "-q", "HEAD"})) {
        std::string_view id = trim(head.value());
        if (!id.empty()) add(id, "HEAD");
    }
    // A failed stash list likewise just adds no labels.
    if (auto stashes = run_git(repo, {"stash", "list", stash_label_table.format_argument()})) {
        for (const auto& stash : stash_label_table.parse(stashes.value())) add(stash.object, stash.name);
    }
    // The ids are unique: append without ordered_json's linear key search.
    Json heads = Json::object();
    // The cast reaches the vector beneath the ordered object, so keys keep the order of labels.
    // The names are moved out, leaving labels spent.
    auto& entries = static_cast<Json::object_t::Container&>(heads.get_ref<Json::object_t&>());
    entries.reserve(labels.size());
    for (auto& [id, names] : labels) entries.emplace_back(id, Json(std::move(names)));
    return heads;
}

}  // namespace quorvane::git
