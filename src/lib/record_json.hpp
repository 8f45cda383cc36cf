#pragma once
// The git records written as JSON text straight from their fields, in the key
// order of their to_json writers (git/records.hpp), byte for byte the text those
// writers' values dump to. Commands that reply a record (or a list of records)
// reply this text; the JSON tree is never built.
#include <optional>
#include <vector>

#include "commands/git_ops/hunk_outcome.hpp"
#include "commands/git_read/git_read.hpp"
#include "git/log.hpp"
#include "git/records.hpp"
#include "lib/json_writer.hpp"

namespace quorvane::lib {

void write_json(JsonWriter& out, const git::Commit& v);
void write_json(JsonWriter& out, const git::ShaRef& v);
void write_json(JsonWriter& out, const git::DiffLine& v);
void write_json(JsonWriter& out, const git::DiffHunk& v);
void write_json(JsonWriter& out, const git::FileDiff& v);
void write_json(JsonWriter& out, const git::DiffResultStats& v);
void write_json(JsonWriter& out, const git::DiffResult& v);
void write_json(JsonWriter& out, const git::FileStatus& v);
void write_json(JsonWriter& out, const git::WorkingDirStatus& v);
void write_json(JsonWriter& out, const git::RepoInfo& v);
void write_json(JsonWriter& out, const git::GraphCommit& v);
// [commits, []]
void write_json(JsonWriter& out, const commands::GraphPage& v);
// {"diff": ..., "rest": null or {"token": ..., "lines": ...}}
void write_json(JsonWriter& out, const commands::FileDiffHead& v);
void write_json(JsonWriter& out, const commands::LocalFileDiffHead& v);
// {"status": ..., "staged": ..., "diff": {"diff": ..., "rest": ...}}
void write_json(JsonWriter& out, const commands::HunkOutcome& v);
// {"hunks": [{"hunk": ..., "lines": [...]}, ...]}
void write_json(JsonWriter& out, const commands::DiffLinesPart& v);

// Room in `out` for the text of `files` (called by the writers of a whole diff).
void reserve_for(JsonWriter& out, const std::vector<git::FileDiff>& files);

template <class T, class A>
    requires requires(JsonWriter& out, const T& item) { write_json(out, item); }
void write_json(JsonWriter& out, const std::vector<T, A>& list) {
    out.begin_array();
    for (const auto& item : list) write_json(out, item);
    out.end_array();
}

}  // namespace quorvane::lib
