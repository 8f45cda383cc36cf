/*
 * Reads files out of real commits in a temporary repository and checks the three outcomes a caller
 * must tell apart: the bytes, a path that the revision does not have, and an error with its text.
 * revision_object builds the "revision:path" name that git looks up. Separators depend on the
 * platform, so the tests spell paths with a backslash where the host has Windows paths.
 */
#include "git/file_at_revision.hpp"
#include "git/repository_programs.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/git_fixture.hpp"

namespace quorvane::git {
namespace {

using testing::TempRepo;

// "\\" separates folders only in Windows paths; elsewhere it is part of a file name.
const bool windows_paths = platform::host_path_style() == platform::PathStyle::windows;

TEST(RevisionObject, BackslashSeparatesOnlyInWindowsPaths) {
    EXPECT_EQ(revision_object("HEAD", "img\\a.png", platform::PathStyle::windows), "HEAD:img/a.png");
    EXPECT_EQ(revision_object("HEAD", "img\\a.png", platform::PathStyle::posix), "HEAD:img\\a.png");
    // Git splits at the first colon, so a colon inside a POSIX file name may stay as it is.
    EXPECT_EQ(revision_object("v1", "c:x", platform::PathStyle::posix), "v1:c:x");
}

TEST(ReadFileAtRevision, BytesAbsentAndSortedFailures) {
    TempRepo repo;
    // The length is given because the bytes contain a NUL, at which a plain literal would end; a
    // reader that treats content as text would also lose the "\r" or the \xff.
    std::string binary("\x89PNG\0\r\n\xff", 8);
    repo.commit_file("img/a.png", binary, "first");
    repo.commit_file("b.txt", "b\n", "second");

    auto bytes = read_file_at_revision(repo.path(), "HEAD", windows_paths ? "img\\a.png" : "img/a.png");
    ASSERT_TRUE(bytes) << bytes.error();
    // Two layers are checked: the outer result says that the read worked, the inner optional that
    // the file exists there.
    ASSERT_TRUE(bytes.value());
    EXPECT_EQ(*bytes.value(), binary);

    // HEAD~1 is the first commit, made before b.txt existed. That is a successful read without a
    // value, not an error.
    auto absent = read_file_at_revision(repo.path(), "HEAD~1", "b.txt");
    ASSERT_TRUE(absent) << absent.error();
    EXPECT_FALSE(absent.value());

    EXPECT_EQ(read_file_at_revision(repo.path(), "nosuchrev", "b.txt").error(),
              "Revision 'nosuchrev' was not found in this repository");

    // A failing smudge filter is reported as the Git LFS message.
    repo.write(".gitattributes", "*.bin filter=broken\n");
    repo.write("x.bin", "payload\n");
    repo.commit("filtered");
    // Configured after the commit on purpose: a required filter without a clean command would make
    // git refuse to add x.bin. "required" also makes the failing smudge command an error instead
    // of passing the content through.
    repo.git({"config", "filter.broken.smudge", "false"});
    repo.git({"config", "filter.broken.required", "true"});
    // A filter of the repository's own configuration runs only inside a writing command.
    git::WritingCommand writing;
    EXPECT_EQ(read_file_at_revision(repo.path(), "HEAD", "x.bin").error(), LFS_UNAVAILABLE_MESSAGE);
}

TEST(ReadFileAtRevision, MatchesGitsMessagesWhateverTheUsersLocale) {
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "first");
    // The missing revision is recognised by git's English wording, so a translated reply would end
    // up as another error.
    testing::ScopedEnv locale("LC_ALL", "de_DE.UTF-8");
    testing::ScopedEnv language("LANGUAGE", "de");
    EXPECT_EQ(read_file_at_revision(repo.path(), "nosuchrev", "a.txt").error(),
              "Revision 'nosuchrev' was not found in this repository");
}

TEST(ReadFileAtRevision, OtherFailuresCarryGitsText) {
    TempRepo repo;
    repo.commit_file("dir/a.txt", "a\n", "first");
    // A missing blob object is none of the known cases.
    std::string blob = repo.rev("HEAD:dir/a.txt");
    // A loose object lies in a folder named by the first two digits of its id, in a file named by
    // the rest. The commit and its trees stay readable, so only reading the content fails.
    std::filesystem::remove(repo.file(".git/objects/" + blob.substr(0, 2) + "/" + blob.substr(2)));
    const std::string spelled = windows_paths ? "dir\\a.txt" : "dir/a.txt";
    auto result = read_file_at_revision(repo.path(), "HEAD", spelled);
    ASSERT_FALSE(result);
    // The path appears twice: first as the caller spelled it, then with "/" in git's own text.
    EXPECT_EQ(result.error(), "Failed to read '" + spelled + "' at revision 'HEAD': error: cannot read object " + blob +
                                  " 'dir/a.txt'");
}

}  // namespace
}  // namespace quorvane::git
