// Marking a conflicted file resolved asks first while the file still holds
// git's conflict markers: the back-end says whether it does.
#include <gtest/gtest.h>

#include "git/conflict_markers.hpp"
#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

TEST(ConflictMarkers, AreAWholeBlockOfGitsMarkers) {
    struct Case {
        const char* text;
        bool holds;
    };
    const Case cases[] = {
        {"a\n<<<<<<< HEAD\nours\n=======\ntheirs\n>>>>>>> topic\nb\n", true},
        {"<<<<<<< ours\r\nx\r\n=======\r\ny\r\n>>>>>>> theirs", true},                    // CRLF, no final newline
        {"<<<<<<< HEAD\nx\n||||||| base\nb\n=======\ny\n>>>>>>> topic\n", true},          // diff3 style
        {"<<<<<<< HEAD\n=======\n>>>>>>> topic\n", true},                                  // both sides empty
        {"Title\n=======\n\ntext\n", false},                                              // a heading's underline
        {"<<<<<<< HEAD\nx\n>>>>>>> topic\n", false},                                       // no separator
        {"  <<<<<<< HEAD\nx\n=======\ny\n  >>>>>>> topic\n", false},                       // indented: not git's
        {"<<<<<<<<< HEAD\nx\n=======\ny\n>>>>>>> t\n", false},                             // longer run
        {"=======\n<<<<<<< HEAD\nx\n>>>>>>> topic\n", false},                              // out of order
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(git::holds_conflict_markers(c.text), c.holds) << c.text;
}

TEST(ConflictMarkers, AreFoundInTheWorkingFileOfARealConflict) {
    TempRepo repo;
    const std::string text = "dir/r\xc3\xa9sum\xc3\xa9.txt";
    repo.write(text, "base\n");
    repo.write("image.bin", std::string("base\0", 5));
    repo.write("gone.txt", "base\n");
    repo.commit("base");
    repo.branch("topic");
    repo.checkout("topic");
    repo.write(text, "theirs\n");
    repo.write("image.bin", std::string("theirs\0<<<<<<< x\n=======\n>>>>>>> y\n", 36));
    repo.write("gone.txt", "theirs\n");
    repo.commit("topic");
    repo.checkout("main");
    repo.write(text, "ours\n");
    repo.write("image.bin", std::string("ours\0", 5));
    repo.git({"rm", "-q", "--", "gone.txt"});
    repo.commit("main");
    EXPECT_NE(repo.try_git({"merge", "topic"}).exit_code, 0);

    auto holds = [&](const std::string& file) {
        return call_ok("mark_resolved_question", Json{{"path", repo.path()}, {"filePath", file}}) == "markers";
    };
    EXPECT_EQ(holds(text), true);
    EXPECT_EQ(holds("image.bin"), false);  // binary: git writes no markers into it
    repo.git({"rm", "-q", "--", "gone.txt"});
    EXPECT_EQ(holds("gone.txt"), false);   // deleted: no text left
    repo.write(text, "resolved by hand\n");
    EXPECT_EQ(holds(text), false);
    EXPECT_NE(call_error("mark_resolved_question", Json{{"path", repo.path()}, {"filePath", "../outside"}}), "");
}

}  // namespace
}  // namespace quorvane::testing
