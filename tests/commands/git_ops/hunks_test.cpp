// Single-hunk staging against real repositories, checked byte for byte.
#include <gtest/gtest.h>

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
            call("stage_hunk", hunk_args(repo, "sub/f.txt", 0, header));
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
