// The reply text of every record is the text the page has always received: random
// records of every shape (each optional field present and absent, every kind of
// line and mode, texts with escapes and invalid UTF-8) are replied as a command
// replies them, and the digest of each record type's texts is the one the replies
// had before the records were written from their field lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "commands/ai/claude_records.hpp"
#include "commands/ai/provider_http.hpp"
#include "commands/shell/editors.hpp"
#include "git/commit.hpp"
#include "git/detached_head.hpp"
#include "git/file_history.hpp"
#include "git/stash.hpp"
#include "git/untracked_in_the_way.hpp"
#include "git/work_kept_before_abort.hpp"
#include "lib/command_binding.hpp"
#include "lib/record_json.hpp"
#include "uasset/json.hpp"
#include "uasset/summary.hpp"

namespace quorvane::lib {
namespace {

// Makes random records from one seeded generator. Every draw moves the generator on, so the order
// and number of draws decide all later values: adding a field, swapping two statements or drawing
// once more changes the digests. The object also owns the texts that some records only point into,
// so it must outlive those records.
class Shapes {
public:
    explicit Shapes(std::uint32_t seed) : rng_(seed) {}

    // Gives 0 to n - 1, and n must not be 0. The C++ standard fixes the output of mt19937 for a
    // seed but not that of its distributions, so the plain remainder keeps the records the same
    // with every standard library.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(rng_() % n); }
    bool coin() { return below(2) == 1; }

    // Picks one of 14 texts. The pool's size is the divisor of the draw, so adding or removing a
    // text changes nearly every record, not just those that would hold it.
    const std::string& text() {
        static const std::vector<std::string> pool = {
            "", "a", "src/main.cpp", "\"quoted\" \\ back", "\b\f\n\r\t", "\x01\x1f\x7f",
            "\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80", "line\xE2\x80\xA8sep", "\xff", "a\x80z", "\xC3",
            "\xED\xA0\x80", std::string("nul\0in", 6), "dir/\xfe\xfe name"};
        return pool[below(static_cast<std::uint32_t>(pool.size()))];
    }
    // A text that outlives the record (the records' views point into it).
    std::string_view kept_text() { return kept_.emplace_back(text()); }
    // The coin is drawn first, and the number only if the field is present, so an absent field
    // uses one draw and a present one two.
    std::optional<std::uint32_t> maybe_number() {
        return coin() ? std::optional<std::uint32_t>(below(100000)) : std::nullopt;
    }
    std::optional<std::string> maybe_text() { return coin() ? std::optional<std::string>(text()) : std::nullopt; }

    git::Commit commit() {
        // The texts are drawn in the order of the fields, because a braced list is evaluated from
        // left to right. The arguments of an ordinary call have no such order, so the braces
        // matter here and in the other records.
        git::Commit c{text(), text(), text(), text(), text(), text(), {}};
        // The count is drawn once, before the items, and gives zero, one or two parents.
        for (auto n = below(3); n; --n) c.parents.push_back(text());
        return c;
    }
    git::GraphCommit graph_commit() {
        git::GraphCommit c{text(), {{text(), text(), text()}, text()}, {}};
        for (auto n = below(3); n; --n) c.parents.push_back({text()});
        // The inner braces make a parent record out of the text, where a plain commit lists its
        // parents as bare texts.
        return c;
    }
    git::DiffLine line() {
        // The cast takes 0, 1 and 2, so the line kinds must keep these numbers. The content is a
        // view, so it comes from kept_text. Each line number is present or absent on its own,
        // whether or not that suits the kind of line.
        return {static_cast<git::LineType>(below(3)), kept_text(), maybe_number(), maybe_number()};
    }
    git::DiffHunk hunk() {
        git::DiffHunk h;
        h.old_start = below(5000);
        h.old_lines = below(50);
        h.new_start = below(5000);
        h.new_lines = below(50);
        for (auto n = below(5); n; --n) h.lines.push_back(line());
        // Half of the hunks carry no change of line endings. In the others the two sides always
        // differ, from LF to CRLF or the other way round.
        if (coin()) {
            h.line_endings_from = coin() ? "LF" : "CRLF";
            h.line_endings_to = h.line_endings_from == "LF" ? "CRLF" : "LF";
        }
        return h;
    }
    std::optional<std::string> mode() {
        static const char* modes[] = {"100644", "100755", "120000", "160000"};
        // Half of the time there is no mode, otherwise one of the four in the list.
        return coin() ? std::optional<std::string>(modes[below(4)]) : std::nullopt;
    }
    git::FileDiff file_diff() {
        static const char* statuses[] = {"added", "deleted", "renamed", "copied", "modified"};
        // The fields are drawn in the order of these statements, which need not be the order of
        // the struct: the old path, for one, comes after the hunks.
        git::FileDiff f;
        f.path = text();
        f.status = statuses[below(5)];
        f.additions = below(1000);
        f.deletions = below(1000);
        for (auto n = below(3); n; --n) f.hunks.push_back(hunk());
        f.old_path = maybe_text();
        f.is_binary = coin();
        f.old_mode = mode();
        // Half of the files repeat the old mode, or its absence, without drawing a mode. The rest
        // draw a new one, which can still turn out equal.
        f.new_mode = coin() ? f.old_mode : mode();
        return f;
    }
    std::vector<git::FileDiff> files() {
        std::vector<git::FileDiff> list;
        for (auto n = below(3); n; --n) list.push_back(file_diff());
        return list;
    }
    git::FileStatus file_status() {
        static const char* pairs[] = {"UU", "AA", "DD", "AU", "UA", "DU", "UD"};
        static const char* contents[] = {"", "text", "binary", "lfs", "submodule"};
        // The second coin is the conflicted flag, which decides whether the next line draws at
        // all.
        git::FileStatus s{kept_text(), "modified", coin(), coin()};
        // Only a conflicted file gets a pair of letters; any other keeps the field's default and
        // uses no draw.
        if (s.conflicted) s.conflict = pairs[below(7)];
        s.content = contents[below(5)];
        return s;
    }
    git::WorkingDirStatus status() {
        git::WorkingDirStatus w;
        // The three lists are filled in this order, whatever order the struct or the written text
        // has.
        for (auto* list : {&w.staged, &w.unstaged, &w.conflicted})
            for (auto n = below(3); n; --n) list->push_back(file_status());
        for (auto n = below(4); n; --n) w.untracked.push_back(kept_text());
        return w;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> list;
        for (auto n = below(4); n; --n) list.push_back(text());
        return list;
    }
    std::optional<std::int64_t> maybe_integer() {
        // Includes both ends of the signed 64-bit range, where a detour through a double or a
        // 32-bit integer would change the digits.
        static const std::int64_t values[] = {0, 1, 4096, -3, INT64_MAX, INT64_MIN};
        return coin() ? std::optional<std::int64_t>(values[below(6)]) : std::nullopt;
    }
    std::optional<double> maybe_cost() {
        // Each value tests a way of writing doubles: 1e-7 leads to an exponent, 3.0 is whole but
        // still a double, and 0.1 + 0.2 needs 17 digits, 0.30000000000000004.
        static const double values[] = {0.0, 0.0123, 1e-7, 12.5, 3.0, 0.1 + 0.2};
        return coin() ? std::optional<double>(values[below(6)]) : std::nullopt;
    }
    std::int32_t version() {
        // Negative numbers and both 32-bit limits show that versions are written as signed.
        static const std::int32_t values[] = {0, -8, 522, 1017, INT32_MIN, INT32_MAX};
        return values[below(6)];
    }
    std::uint64_t count() {
        // The last value, 18446744073709551615, does not fit a signed 64-bit integer and would be
        // written as -1 if it were treated as one.
        static const std::uint64_t values[] = {0, 1, 4096, 1ULL << 40, UINT64_MAX};
        return values[below(5)];
    }
    uasset::AssetSummary asset_summary() {
        // The two empty braces are the lists of exports and properties, which are filled below,
        // after the two flags have been drawn.
        uasset::AssetSummary a{text(), version(), version(), version(), count(), count(), count(), {}, {},
                               coin(), coin()};
        for (auto n = below(3); n; --n)
            a.exports.push_back({text(), text(), coin(), coin(), count(), count(), text()});
        for (auto n = below(3); n; --n)
            a.properties.push_back({text(), text(), static_cast<std::int32_t>(below(9))});
        return a;
    }
    // An empty token half of the time, otherwise "token-0" to "token-999".
    std::string token() { return coin() ? "token-" + std::to_string(below(1000)) : std::string(); }

private:
    std::mt19937 rng_;
    // A deque does not move its elements when it grows at the end. A vector would, and short
    // strings keep their characters inside the object, so the views handed out earlier would then
    // point at freed memory. Nothing is removed before the object goes.
    std::deque<std::string> kept_;
};

// FNV-1a over the texts, each ended by a NUL so that where one ends counts.
class Digest {
public:
    // The record's reply text, as a command that returns it replies it.
    template <class T>
    void add(const T& record) {
        const framework::Reply reply = binding_detail::to_reply(record);
        // The reply must hold its text, as it is dereferenced unchecked. The bytes are taken as
        // unsigned, so those above 0x7f enter the hash alike whether char is signed or not.
        for (char c : *reply.text()) step(static_cast<unsigned char>(c));
        // JSON text escapes control characters, so a raw NUL cannot occur inside it and the mark
        // is unambiguous: "1" then "23" and "12" then "3" give different digests.
        step(0);
    }
    std::uint64_t value() const { return hash_; }

private:
    // The byte goes in before the multiplication, which is what makes this FNV-1a and not FNV-1.
    // The product wraps modulo 2 to the 64th, as unsigned arithmetic does, and the hash relies on
    // it.
    void step(unsigned char c) { hash_ = (hash_ ^ c) * 0x100000001b3ULL; }
    // The standard starting value of the 64-bit hash. The digest is built up across add calls, so
    // it depends on their order too.
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

TEST(RecordTexts, EveryShapeOfEveryRecordIsWrittenAsBefore) {
    struct Case {
        // Names the case in the failure message. It is a label only, and one case may cover
        // several record types.
        const char* record;
        std::uint64_t digest;
        // A plain function pointer, so the lambdas below can capture nothing and get their
        // generator and digest as arguments.
        void (*write)(Shapes&, Digest&);
    };
    // Each digest belongs to the seed, the number of rounds and the exact draws of its lambda. The
    // cases do not influence each other, since each gets a new generator, so they can be reordered
    // or added to freely.
    const Case cases[] = {
        {"Commit", 0xd0ce7149f4d03679ULL, [](Shapes& s, Digest& d) { d.add(s.commit()); }},
        {"GraphPage", 0x56cd1712d7faab6fULL,
         [](Shapes& s, Digest& d) {
             // Zero to two commits, so the empty page is covered as well.
             commands::GraphPage page;
             for (auto n = s.below(3); n; --n) page.commits.push_back(s.graph_commit());
             d.add(page);
         }},
        {"FileDiff", 0x684418e1248c7a9fULL, [](Shapes& s, Digest& d) { d.add(s.file_diff()); }},
        {"DiffResult", 0xc33658bf21e29efdULL, [](Shapes& s, Digest& d) { d.add(git::make_diff_result(s.files())); }},
        {"FileDiffHead", 0x5106ca08f2b9da71ULL,
         [](Shapes& s, Digest& d) { d.add(commands::FileDiffHead{s.file_diff(), s.token(), s.below(90000)}); }},
        {"DiffLinesPart", 0xf70f590365916747ULL,
         [](Shapes& s, Digest& d) {
             commands::DiffLinesPart part;
             for (auto n = s.below(3); n; --n) {
                 // The index and the hunk are drawn in separate statements, index first. Only the
                 // hunk's lines go into the part, but its other fields have used their draws all
                 // the same.
                 auto index = s.below(9);
                 auto hunk = s.hunk();
                 part.hunks.push_back({index, {hunk.lines.begin(), hunk.lines.end()}});
             }
             d.add(part);
         }},
        {"WorkingDirStatus", 0x30886d35d64dc11aULL, [](Shapes& s, Digest& d) { d.add(s.status()); }},
        {"HunkOutcome", 0x4696804dc74c2c6fULL,
         [](Shapes& s, Digest& d) {
             // Puts a status, a flag and the head of a diff into one record, so nested records are
             // written through the outer one.
             d.add(commands::HunkOutcome{
                 s.status(), s.coin(), {git::make_diff_result(s.files()), s.token(), s.below(90000)}});
         }},
        {"CommitFile", 0x48489866cc863312ULL,
         [](Shapes& s, Digest& d) {
             std::vector<git::CommitFile> files;
             for (auto n = s.below(3); n; --n)
                 files.push_back({s.text(), s.text(), s.below(500), s.below(500), s.coin()});
             d.add(files);
         }},
        {"FileWithChangesHead", 0xc8d03a8746dfa323ULL,
         [](Shapes& s, Digest& d) {
             git::FileWithChanges content{s.text(), {}, s.below(500), s.below(500)};
             static const char* kinds[] = {"unchanged", "removed", "added"};
             // Zero to three lines, each with one of the three kinds, which are plain texts here
             // and not an enum.
             for (auto n = s.below(4); n; --n) content.lines.push_back({s.below(9000), s.text(), kinds[s.below(3)]});
             d.add(commands::FileWithChangesHead{content, s.token(), s.below(90000)});
         }},
        {"Branches", 0xe9ef20f9648ad949ULL,
         [](Shapes& s, Digest& d) {
             // Five record types share this digest, so a mismatch tells that one of them changed
             // but not which. The order of the add calls is part of the digest.
             d.add(std::vector<git::Branch>{{s.text(), s.coin(), s.coin()}});
             d.add(git::BranchTracking{s.text(), s.maybe_text(), s.below(99), s.below(99), s.coin()});
             d.add(git::Tag{s.text(), s.text(), s.maybe_text(), s.maybe_text()});
             d.add(git::AheadBehind{s.below(99), s.below(99)});
             git::Remotes remotes;
             for (auto n = s.below(3); n; --n) remotes.names.push_back(s.text());
             // Drawn after the names, so the number of names shifts which draw decides it.
             remotes.tracked = s.maybe_text();
             d.add(remotes);
         }},
        {"RepositoryState", 0x6f7c4921940e5d1dULL,
         [](Shapes& s, Digest& d) {
             git::RepoState state{s.coin(), s.coin(), s.coin(), s.coin(), s.coin(), s.coin(), s.text(), {}};
             // Each leftover holds a nested pair of texts between its own two.
             for (auto n = s.below(3); n; --n) state.left_behind.push_back({s.text(), {s.text(), s.text()}, s.text()});
             d.add(state);
             d.add(git::Submodule{s.text(), s.text(), s.text(), s.text(), s.maybe_text(), s.maybe_text(), s.coin()});
             d.add(git::LfsStatus{s.coin(), s.maybe_text(), s.coin()});
             d.add(git::LfsLock{s.text(), s.text(), s.maybe_text(), s.maybe_text(), s.coin()});
             // The bound keeps the number at or below 2147483647, so it also fits a signed 32-bit
             // integer.
             d.add(std::vector<git::SilentWritingGitEntry>{{s.below(1u << 31), s.text(), s.text()}});
         }},
        {"RepoInfo", 0x786118925384c4e5ULL, [](Shapes& s, Digest& d) { d.add(git::RepoInfo{s.text(), s.text(), s.text(), s.coin()}); }},
        {"Stash and kept work", 0x4e62ad376cf86f2eULL,
         [](Shapes& s, Digest& d) {
             d.add(std::vector<git::StashEntry>{{s.below(90), s.text(), s.text(), s.text(), s.text()}});
             d.add(git::HeadMessage{s.text(), s.text()});
             d.add(git::KeptWork{s.text(), s.text(), s.texts()});
             // The optional itself is the reply here, so its empty state is written in about half
             // of the rounds, without any record round it.
             std::optional<git::KeptWork> none;
             if (s.coin()) none = git::KeptWork{s.text(), s.text(), s.texts()};
             d.add(none);
             d.add(std::vector<git::InTheWay>{{s.text(), s.texts()}, {s.text(), s.texts()}});
             // The number is drawn on its own and need not match the length of the list, which has
             // at most three entries.
             git::CommitsOnlyOnHead only{s.below(1u << 31), {}};
             for (auto n = s.below(4); n; --n) only.newest.push_back({s.text(), s.text()});
             d.add(only);
         }},
        {"UassetCommit", 0x3ebbf07497e6e6c2ULL,
         [](Shapes& s, Digest& d) {
             d.add(std::vector<git::FileHistoryEntry>{{s.text(), s.text(), s.text(), s.text(), s.text()}});
         }},
        {"AssetSummary", 0x9b4b8ad2440df213ULL, [](Shapes& s, Digest& d) { d.add(s.asset_summary()); }},
        {"Editor", 0x47226ae88dc22379ULL,
         [](Shapes& s, Digest& d) {
             d.add(std::vector<commands::Editor>{{s.text(), s.text(), s.text(), s.coin()}, {s.text(), s.text(), s.text(), s.coin()}});
         }},
        {"Claude records", 0x80f580ee1943fa59ULL,
         [](Shapes& s, Digest& d) {
             d.add(commands::ClaudeCliStatus{s.coin(), s.maybe_text(), s.maybe_text(), s.maybe_text()});
             d.add(commands::ClaudeAuthStatus{s.coin(), s.coin(), s.maybe_text()});
             std::vector<commands::ClaudeModelInfo> models;
             for (auto n = s.below(3); n; --n) models.push_back({s.text(), s.text(), s.maybe_text()});
             d.add(models);
             // The usage starts out absent and is filled in half of the rounds. Its two numbers
             // are optional as well, so a usage that is present but has neither number is covered
             // too.
             commands::ClaudeSendResult sent{s.text(), s.maybe_text(), std::nullopt};
             if (s.coin()) sent.usage = commands::ClaudeUsage{s.maybe_integer(), s.maybe_integer()};
             d.add(sent);
             d.add(commands::AgenticReviewResult{s.text(), s.maybe_cost(), s.maybe_integer(), s.maybe_integer(),
                                                 s.maybe_integer()});
         }},
        {"ProviderHttpReply", 0xacdef622cfeb1cf1ULL,
         [](Shapes& s, Digest& d) {
             // The headers start as an empty object. A default Json value would be null, and a
             // reply without headers would then be written as null instead of {}.
             commands::ProviderHttpReply reply{static_cast<long>(s.below(600)), nlohmann::ordered_json::object(), {}};
             // In an assignment the right side is evaluated first, so the header's value is drawn
             // before its name; splitting the line the other way round would change the digest. If
             // a name is drawn twice, the later value replaces the earlier one.
             for (auto n = s.below(3); n; --n) reply.headers[s.text()] = s.text();
             reply.body = s.text();
             d.add(reply);
         }},
    };
    for (const auto& c : cases) {
        // A new generator with the same seed for each case, so one case's draws cannot shift those
        // of the next. It lives through all rounds, and with it the texts that the records' views
        // point into.
        Shapes shapes(20261218);
        Digest digest;
        // The rounds continue one sequence of draws and do not repeat it, so rare combinations of
        // optional fields get a chance to turn up. Changing the number changes every digest.
        for (int i = 0; i < 400; ++i) c.write(shapes, digest);
        EXPECT_EQ(digest.value(), c.digest) << c.record << ": its text differs from what the page has always received";
    }
}

}  // namespace
}  // namespace quorvane::lib
