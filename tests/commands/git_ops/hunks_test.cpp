// Single-hunk staging against real repositories, checked byte for byte.
#include <gtest/gtest.h>

#include <random>

#include "support/dispatch_call.hpp"
#include "support/folder_swapper.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

struct FileKind {
    const char* name;
    std::string eol;
    bool final_newline;
    std::string extra;  // bytes placed in every changed line
};

std::string join(const std::vector<std::string>& lines, const FileKind& kind) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || kind.final_newline) text += kind.eol;
    }
    return text;
}

// Twelve lines; change A touches line 2, change B the last line: two hunks.
std::string version(const FileKind& kind, bool a, bool b) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 12; ++i) lines.push_back("line " + std::to_string(i) + (i == 6 ? kind.extra : ""));
    if (a) lines[1] += " changed A" + kind.extra;
    if (b) lines[11] += " changed B" + kind.extra;
    return join(lines, kind);
}

std::string index_bytes(const TempRepo& repo, const std::string& file) { return repo.git({"show", ":" + file}); }

// The first "@@ ... @@" header of the unstaged or staged diff, as the page shows it.
std::string shown_header(const TempRepo& repo, const std::string& file, std::size_t nth, bool staged) {
    std::vector<std::string> args{"diff"};
    if (staged) args.push_back("--cached");
    args.insert(args.end(), {"--", file});
    std::string diff = repo.git(args);
    std::size_t at = 0;
    for (std::size_t i = 0; i <= nth; ++i) at = diff.find("\n@@", at) + 1;
    std::size_t close = diff.find(" @@", at + 3);
    return diff.substr(at, close + 3 - at);
}

Json hunk_args(const TempRepo& repo, const std::string& file, std::size_t index, std::optional<std::string> header) {
    Json args{{"path", repo.path()}, {"filePath", file}, {"hunkIndex", index}};
    if (header) args["expectedHeader"] = *header;
    return args;
}

TEST(GitOpsHunks, StageUnstageAndDiscardOneHunkByteForByte) {
    const FileKind kinds[] = {
        {"crlf", "\r\n", true, ""},
        {"latin1", "\n", true, "\xe9t\xe9 \xff"},
        {"no-final-newline", "\n", false, ""},
        {"crlf-no-final-newline", "\r\n", false, "\x80"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        TempRepo repo;
        const std::string file = "f.txt";
        repo.commit_file(file, version(kind, false, false), "base");
        repo.write(file, version(kind, true, true));

        call_ok("stage_hunk", hunk_args(repo, file, 1, shown_header(repo, file, 1, false)));
        EXPECT_EQ(index_bytes(repo, file), version(kind, false, true));
        EXPECT_EQ(repo.read(file), version(kind, true, true));

        call_ok("unstage_hunk", hunk_args(repo, file, 0, shown_header(repo, file, 0, true)));
        EXPECT_EQ(index_bytes(repo, file), version(kind, false, false));
        EXPECT_EQ(repo.read(file), version(kind, true, true));

        call_ok("discard_hunk", hunk_args(repo, file, 0, std::nullopt));
        EXPECT_EQ(repo.read(file), version(kind, false, true));
        EXPECT_EQ(index_bytes(repo, file), version(kind, false, false));
    }
}

TEST(GitOpsHunks, RefusesAHunkThatChangedSinceItWasShown) {
    TempRepo repo;
    const FileKind kind{"plain", "\n", true, ""};
    repo.commit_file("f.txt", version(kind, false, false), "base");
    repo.write("f.txt", version(kind, true, false));
    std::string seen = shown_header(repo, "f.txt", 0, false);
    repo.write("f.txt", "new first line\n" + version(kind, true, false));  // the hunk moves and grows

    EXPECT_EQ(call_error("stage_hunk", hunk_args(repo, "f.txt", 0, seen)),
              "This hunk changed on disk since it was displayed. Refresh and try again.");
    EXPECT_EQ(call_error("stage_hunk", hunk_args(repo, "f.txt", 2, seen)),
              "This hunk no longer exists \u2014 the file changed on disk. Refresh and try again.");
    EXPECT_EQ(call_error("unstage_hunk", hunk_args(repo, "f.txt", 0, std::nullopt)),
              "No changes found for this file. Refresh and try again.");
    EXPECT_EQ(index_bytes(repo, "f.txt"), version(kind, false, false));
    EXPECT_EQ(call_error("stage_hunk", hunk_args(repo, "../f.txt", 0, std::nullopt)),
              "Path traversal ('..') is not allowed");
    EXPECT_EQ(call_error("stage_hunk", Json{{"path", repo.path()}, {"filePath", "f.txt"}, {"hunkIndex", -1}}),
              "invalid args `hunkIndex` for command `stage_hunk`: invalid value: integer `-1`, out of range");
    TempRepo not_repo("plain", false);
    EXPECT_EQ(call_error("discard_hunk", hunk_args(not_repo, "f.txt", 0, std::nullopt)), "Not a valid git repository");
}

// The hunk's lines as the page received them, in the form the page passes back.
Json shown_lines(const Json& hunk) {
    Json lines = Json::array();
    for (const auto& line : hunk["lines"]) {
        const std::string type = line["line_type"];
        const char* marker = type == "add" ? "+" : type == "remove" ? "-" : " ";
        lines.push_back(marker + line["content"].get<std::string>());
    }
    return lines;
}

// Generated: a file with three clusters of changed lines (three hunks) is shown,
// then another program edits one line, inside the hunk the action is for or in
// another hunk. The action runs exactly when every line that was shown still
// stands, and a refusal leaves the file and the index as they were.
TEST(GitOpsHunks, AHunkRunsOnlyWhileTheLinesShownStillStand) {
    const FileKind kinds[] = {{"lf", "\n", true, ""}, {"crlf", "\r\n", true, ""}, {"latin1", "\n", false, "\xe9\xff"}};
    const int cluster_at[] = {6, 26, 46};
    for (unsigned seed = 0; seed < 36; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const FileKind& kind = kinds[seed % 3];
        auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
        std::vector<std::string> base;
        for (int i = 0; i < 60; ++i) base.push_back("line " + std::to_string(i) + kind.extra);
        std::vector<std::string> work = base;
        std::vector<std::vector<int>> changed(3);
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 4; ++i)
                if (i == 0 || pick(2) == 0) {
                    changed[c].push_back(cluster_at[c] + i);
                    work[cluster_at[c] + i] = "mine " + std::to_string(pick(1000)) + kind.extra;
                }
        TempRepo repo;
        repo.commit_file("f.txt", join(base, kind), "base");
        repo.write("f.txt", join(work, kind));

        const int chosen = pick(3);
        const bool stage = pick(2) == 0;
        Json shown = call_ok("get_local_file_diff", {{"path", repo.path()}, {"filePath", "f.txt"}, {"staged", false}});
        const Json& hunk = shown["files"][0]["hunks"][chosen];
        Json args = hunk_args(repo, "f.txt", static_cast<std::size_t>(chosen), shown_header(repo, "f.txt", static_cast<std::size_t>(chosen), false));
        args["expectedLines"] = shown_lines(hunk);

        // The outside edit keeps every line count, so the hunk's header stays what was shown.
        const bool inside = pick(2) == 0;
        int edited;
        if (inside) {
            const int first = hunk["new_start"].get<int>() - 1;
            edited = first + pick(hunk["new_lines"].get<int>());
        } else {
            const auto& other = changed[(chosen + 1 + pick(2)) % 3];
            edited = other[static_cast<std::size_t>(pick(static_cast<int>(other.size())))];
        }
        work[static_cast<std::size_t>(edited)] = "theirs " + std::to_string(pick(1000)) + kind.extra;
        repo.write("f.txt", join(work, kind));
        const std::string before = repo.read("f.txt");

        Reply reply = call(stage ? "stage_hunk" : "discard_hunk", args);
        if (inside) {
            ASSERT_FALSE(reply.ok) << "line " << edited;
            EXPECT_EQ(reply.value, "This hunk changed on disk since it was displayed. Refresh and try again.");
            EXPECT_EQ(repo.read("f.txt"), before);
            EXPECT_EQ(index_bytes(repo, "f.txt"), join(base, kind));
            continue;
        }
        ASSERT_TRUE(reply.ok) << reply.value.dump();
        std::vector<std::string> expected = stage ? base : work;
        for (int line : changed[static_cast<std::size_t>(chosen)])
            expected[static_cast<std::size_t>(line)] = stage ? work[static_cast<std::size_t>(line)] : base[static_cast<std::size_t>(line)];
        EXPECT_EQ(stage ? index_bytes(repo, "f.txt") : repo.read("f.txt"), join(expected, kind));
        EXPECT_EQ(stage ? repo.read("f.txt") : index_bytes(repo, "f.txt"), stage ? before : join(base, kind));
    }
}

// The file's entries of each list in a status reply, in the order of the list.
Json entries_of(const Json& status, const std::string& file) {
    Json kept = Json::object();
    for (const char* list : {"staged", "unstaged", "untracked", "conflicted"}) {
        kept[list] = Json::array();
        for (const auto& entry : status[list])
            if ((entry.is_string() ? entry : entry["path"]) == file) kept[list].push_back(entry);
    }
    return kept;
}

// Generated: files of many shapes (lines changed, added and removed in clusters,
// some of them staged already) take a run of random hunk commands. Each reply
// holds what a fresh read gives right after it: the file's entries of the whole
// status, and the diff of the list it was shown from while the file is still
// there, else of the other list.
TEST(GitOpsHunks, EachReplyHoldsWhatGitReadsAfterIt) {
    const char* commands[] = {"stage_hunk", "unstage_hunk", "discard_hunk"};
    for (unsigned seed = 0; seed < 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
        std::vector<std::string> base;
        for (int i = 0; i < 40 + pick(40); ++i) base.push_back("line " + std::to_string(i));
        std::vector<std::string> work;
        for (std::size_t i = 0; i < base.size(); ++i) {
            // About one line in nine starts a change: replaced, removed, or with lines added after it.
            const int shape = pick(9);
            if (shape == 0) continue;
            work.push_back(shape == 1 ? "mine " + std::to_string(pick(1000)) : base[i]);
            if (shape == 2)
                for (int n = pick(3); n >= 0; --n) work.push_back("added " + std::to_string(pick(1000)));
        }
        const FileKind kind{"lf", "\n", true, ""};
        TempRepo repo;
        repo.commit_file("f.txt", join(base, kind), "base");
        repo.commit_file("other.txt", "other\n", "other");
        repo.write("f.txt", join(work, kind));
        repo.write("other.txt", "changed\n");
        if (pick(3) == 0) repo.git({"add", "f.txt"});

        for (int step = 0; step < 6; ++step) {
            const bool from_staged = pick(3) == 0;
            Json shown = call_ok("get_local_file_diff", {{"path", repo.path()}, {"filePath", "f.txt"}, {"staged", from_staged}});
            if (shown["files"].empty()) continue;
            const auto hunks = shown["files"][0]["hunks"].size();
            const auto chosen = static_cast<std::size_t>(pick(static_cast<int>(hunks)));
            const char* command = from_staged ? commands[1] : commands[pick(2) == 0 ? 0 : 2];
            SCOPED_TRACE(std::string(command) + " hunk " + std::to_string(chosen) + " of " + std::to_string(hunks));
            Json reply = call_ok(command, hunk_args(repo, "f.txt", chosen, shown_header(repo, "f.txt", chosen, from_staged)));

            Json status = call_ok("get_working_dir_status", {{"path", repo.path()}});
            EXPECT_EQ(reply["status"], entries_of(status, "f.txt"));
            const bool still_shown = !entries_of(status, "f.txt")[from_staged ? "staged" : "unstaged"].empty();
            const bool in_other = !entries_of(status, "f.txt")[from_staged ? "unstaged" : "staged"].empty();
            EXPECT_EQ(reply["staged"].get<bool>(), still_shown || !in_other ? from_staged : !from_staged);
            Json fresh = call_ok("get_local_file_diff_head",
                                 {{"path", repo.path()}, {"filePath", "f.txt"}, {"staged", reply["staged"]}});
            EXPECT_EQ(reply["diff"], fresh);
        }
    }
}

TEST(GitOpsHunks, UserConfigurationDoesNotChangeThePatch) {
    TempRepo repo;
    const FileKind kind{"plain", "\n", true, "  "};  // trailing blanks: apply.whitespace=fix would strip them
    repo.commit_file("f.txt", version(kind, false, false), "base");
    for (auto [key, value] : {std::pair{"diff.noprefix", "true"}, {"diff.mnemonicPrefix", "true"},
                              {"color.ui", "always"}, {"diff.external", "false"}, {"apply.whitespace", "fix"},
                              {"apply.ignoreWhitespace", "change"}, {"diff.suppressBlankEmpty", "true"}})
        repo.git({"config", key, value});
    repo.write("f.txt", version(kind, true, true));
    call_ok("stage_hunk", hunk_args(repo, "f.txt", 0, std::nullopt));
    EXPECT_EQ(index_bytes(repo, "f.txt"), version(kind, true, false));
}

TEST(GitOpsHunks, AGlobLikeNameIsOnlyThatFile) {
    TempRepo repo;
    const FileKind kind{"plain", "\n", true, ""};
    repo.write("a.txt", version(kind, false, false));
    repo.write("[ab].txt", version(kind, false, false));
    repo.commit("base");
    repo.write("a.txt", version(kind, true, false));
    repo.write("[ab].txt", version(kind, false, true));
    // a.txt sorts first: a glob would pick its hunk as hunk 0.
    call_ok("stage_hunk", hunk_args(repo, "[ab].txt", 0, std::nullopt));
    EXPECT_EQ(index_bytes(repo, "[ab].txt"), version(kind, false, true));
    EXPECT_EQ(index_bytes(repo, "a.txt"), version(kind, false, false));
}

// A hunk is staged as git read the working file: never one read through a
// folder swapped for a link to somewhere else, whenever the swap falls.
TEST(GitOpsHunks, NoHunkIsStagedFromAFileReachedThroughASwappedFolder) {
    TempRepo repo;
    TempRepo outside("outside", false);
    repo.commit_file("sub/f.txt", "one\n", "base");
    outside.write("f.txt", "one\ntheirs\n");
    repo.write("sub/f.txt", "one\nmine\n");
    const std::string header = "@@ -1 +1,2 @@";
    {
        FolderSwapper swapper(repo.file("sub"), outside.path());
        for (int i = 0; i < 150; ++i) {
            // With the lines shown and without, the file is read from its two sides or through git's diff.
            Json args = hunk_args(repo, "sub/f.txt", 0, header);
            if (i % 2) args["expectedLines"] = Json::array({" one", "+mine"});
            call("stage_hunk", args);
            ASSERT_EQ(index_bytes(repo, "sub/f.txt").find("theirs"), std::string::npos) << i;
            repo.git({"reset", "-q", "--", "sub/f.txt"});  // the index alone
        }
    }
    call_ok("stage_hunk", hunk_args(repo, "sub/f.txt", 0, header));
    EXPECT_EQ(index_bytes(repo, "sub/f.txt"), "one\nmine\n");
    EXPECT_EQ(outside.read("f.txt"), "one\ntheirs\n");
}

}  // namespace
}  // namespace quorvane::testing
