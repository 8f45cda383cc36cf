/*
 * Writes each record as a JSON object for the reply. The JSON library finds these overloads
 * through the record's namespace, so they must stay in it. Each one first replaces `out` with an
 * empty object, then adds keys in the order they are to appear, which ordered_json keeps. Optional
 * fields pass through json_or_null, so their keys are present even without a value.
 */
#include "commands/git_ops/records.hpp"

#include "git/records.hpp"

namespace quorvane::commands::git_ops {

using git::json_or_null;

void to_json(Json& out, const StashEntry& e) {
    out = Json::object();
    out["index"] = e.index;
    out["message"] = e.message;
    out["branch"] = e.branch;
    out["date"] = e.date;
    out["hash"] = e.hash;
}

void to_json(Json& out, const Branch& b) {
    out = Json::object();
    out["name"] = b.name;
    out["is_remote"] = b.is_remote;
    out["is_current"] = b.is_current;
}

void to_json(Json& out, const BranchTracking& t) {
    out = Json::object();
    out["name"] = t.name;
    // A branch without an upstream still has this key, as null.
    out["upstream"] = json_or_null(t.upstream);
    out["ahead"] = t.ahead;
    out["behind"] = t.behind;
    out["gone"] = t.gone;
}

void to_json(Json& out, const AheadBehind& c) {
    out = Json::object();
    out["ahead"] = c.ahead;
    out["behind"] = c.behind;
}

void to_json(Json& out, const Tag& t) {
    out = Json::object();
    out["name"] = t.name;
    out["hash"] = t.hash;
    // Null stands for the date or message parse_tag_list found empty.
    out["date"] = json_or_null(t.date);
    out["message"] = json_or_null(t.message);
}

void to_json(Json& out, const LfsStatus& s) {
    out = Json::object();
    out["installed"] = s.installed;
    out["version"] = json_or_null(s.version);
    out["repo_uses_lfs"] = s.repo_uses_lfs;
}

void to_json(Json& out, const LfsLock& l) {
    out = Json::object();
    out["id"] = l.id;
    out["path"] = l.path;
    out["owner"] = json_or_null(l.owner);
    out["locked_at"] = json_or_null(l.locked_at);
    out["is_mine"] = l.is_mine;
}

void to_json(Json& out, const Submodule& s) {
    out = Json::object();
    out["name"] = s.name;
    out["path"] = s.path;
    out["url"] = s.url;
    out["status"] = s.status;
    // Which commit is null depends on the status describe_submodule chose.
    out["current_commit"] = json_or_null(s.current_commit);
    out["expected_commit"] = json_or_null(s.expected_commit);
    out["is_dirty"] = s.is_dirty;
}

}  // namespace quorvane::commands::git_ops
