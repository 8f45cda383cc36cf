/*
 * Runs small scripts through launch_detached and checks where they run, which arguments reach them
 * and what is reported when they fail. The launched program is detached from the test process, so
 * the tests learn what it did from files it leaves in the fixture's temporary folder and wait for
 * these to appear. The outcome returned by the call carries an error only when the start failed.
 * Some tests first open the script with open_program and hand the result to the launch beside the
 * request. The fixture's PATH holds only its own bin folder, so the scripts name /bin/mv and
 * /bin/sleep in full.
 */
#include "platform/detached_launch.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <optional>
#include <sstream>

#include "platform/desktop_test_env.hpp"
#include "support/test_limits.hpp"

namespace quorvane::platform {
namespace {

using DetachedLaunch = testing::DesktopTest;

// The spaces and the empty last argument show that the arguments arrive as separate words, neither
// split again nor dropped. The fake prints one argument a line, so the empty one comes back as an
// empty line and still counts as the third.
TEST_F(DetachedLaunch, StartsTheProgramWithItsArgumentsInTheFolder) {
    add_fake_program("editor");
    auto folder = root / "a folder";
    std::filesystem::create_directories(folder);
    auto outcome = launch_detached({"editor", {"one", "two words", ""}, folder});
    ASSERT_TRUE(outcome.started()) << *outcome.error;
    auto call = wait_for_call("editor");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->working_directory, folder.string());
    EXPECT_EQ(call->args, (std::vector<std::string>{"one", "two words", ""}));

    // A program given by its full path needs no search on PATH, and a request may leave the folder
    // unset.
    add_fake_program("by-path");
    ASSERT_TRUE(launch_detached({(bin / "by-path").string(), {"x"}, std::nullopt}).started());
    ASSERT_TRUE(wait_for_call("by-path"));
    EXPECT_EQ(wait_for_call("by-path")->args, std::vector<std::string>{"x"});
}

TEST_F(DetachedLaunch, ReturnsWhileTheProgramRunsInASessionOfItsOwn) {
    auto record = root / "ids";
    // The script reads its process, group and session ids from its own /proc stat line, and the
    // rename keeps the wait below from seeing a half-written record. The final exec keeps the
    // process id, so the recorded pid is then that of the sleep.
    testing::write_text(bin / "lingers",
                        "#!/bin/sh\nread -r pid comm state ppid pgrp sid rest < /proc/$$/stat\n"
                        "echo \"$pid $pgrp $sid\" > '" + record.string() + ".part'\n/bin/mv '" + record.string() +
                            ".part' '" + record.string() + "'\nexec /bin/sleep 60\n");
    std::filesystem::permissions(bin / "lingers", std::filesystem::perms::owner_all);

    ASSERT_TRUE(launch_detached({"lingers", {}, std::nullopt}).started());
    ASSERT_TRUE(testing::wait_until([&] { return std::filesystem::exists(record); }));
    // The call has returned although the program is still running.
    std::istringstream ids(testing::read_text(record));
    pid_t pid = 0, group = 0, session = 0;
    ids >> pid >> group >> session;
    // Signal 0 delivers nothing; it only tells whether the process still exists.
    EXPECT_EQ(::kill(pid, 0), 0);
    EXPECT_NE(session, ::getsid(0));
    EXPECT_NE(group, ::getpgrp());
    EXPECT_NE(pid, session);  // not a session leader: it can never acquire a terminal
    ::kill(-group, SIGKILL);
}

// A script started from the file that was checked runs whatever reads it: an
// interpreter that reads the descriptor it is handed (Perl) as one that opens its path.
TEST_F(DetachedLaunch, AnApprovedScriptRunsUnderEveryInterpreter) {
    struct Case {
        const char* interpreter;
        const char* body;
    };
    const Case cases[] = {
        {"/bin/sh", "echo ran > \"$MARK\"\n"},
        {"/usr/bin/perl", "open(my $f, '>', $ENV{MARK}) or die; print $f \"ran\\n\"; close($f);\n"},
        {"/usr/bin/env python3", "import os\nopen(os.environ['MARK'], 'w').write('ran\\n')\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interpreter);
        // Cuts the interpreter line at its first space: "/usr/bin/env python3" gives
        // "/usr/bin/env", while "/bin/sh" has no space and stays whole. A case whose interpreter
        // is not installed is skipped, not failed.
        const std::string first_word = std::string(c.interpreter).substr(0, std::string(c.interpreter).find(' '));
        if (!std::filesystem::exists(first_word)) continue;
        if (std::string(c.interpreter).find("python3") != std::string::npos && ::system("command -v python3 >/dev/null") != 0)
            continue;
        auto script = bin / ("script-" + std::to_string(++n));
        auto mark = root / ("ran-" + std::to_string(n));
        testing::write_text(script, std::string("#!") + c.interpreter + "\n" + c.body);
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        std::string error;
        auto opened = open_program(script.string(), error);
        ASSERT_TRUE(opened) << error;
        ASSERT_TRUE(opened->is_script());
        ::setenv("MARK", mark.c_str(), 1);
        // The request still names the path, while the second argument hands over the already
        // opened script. MARK is set only around the launch, and the script inherits it as the
        // path to write to.
        auto outcome = launch_detached({script.string(), {}, std::nullopt}, &*opened);
        ::unsetenv("MARK");
        ASSERT_TRUE(outcome.started()) << *outcome.error;
        EXPECT_TRUE(testing::wait_until([&] { return std::filesystem::exists(mark); }));
    }
}

TEST_F(DetachedLaunch, AFailureToStartIsReportedNeverReplacedBySuccess) {
    add_broken_program("broken");
    add_fake_program("fine");
    testing::write_text(bin / "not-executable", "#!/bin/sh\n");
    struct Case {
        const char* what;
        LaunchRequest request;
    };
    // Each case must fail with the same system text, including the file that exists on PATH
    // without execute permission. In the last case the program itself could run and only its
    // folder is missing.
    const Case cases[] = {
        {"not on the search path", {"missing", {}, std::nullopt}},
        {"empty program", {"", {}, std::nullopt}},
        {"not executable", {"not-executable", {}, std::nullopt}},
        {"missing absolute path", {(root / "nothing-here").string(), {}, std::nullopt}},
        {"interpreter missing", {"broken", {}, std::nullopt}},
        {"working folder missing", {"fine", {}, root / "no-such-folder"}},
    };
    for (const auto& c : cases) {
        auto outcome = launch_detached(c.request);
        EXPECT_FALSE(outcome.started()) << c.what;
        EXPECT_EQ(outcome.error.value_or(""), "No such file or directory") << c.what;
    }
    // A record here would mean the program had been started in some other folder instead of the
    // missing one.
    EXPECT_FALSE(was_called("fine"));
}

// A program that ends with an error at once did not start, whatever ran it:
// the failure tells how it ended and what it wrote. One that still runs after
// the window, or ends well within it (an editor handing over to its window), started.
TEST_F(DetachedLaunch, AStartThatEndsAtOnceWithAnErrorIsAFailureWithWhatItWrote) {
    // The cases that end by themselves get a long window, so that a slow machine still sees them
    // end inside it. The case that must outlast its window gets 100 ms against a 60 second sleep.
    const auto long_window = testing::test_limit(std::chrono::seconds(20));
    struct Case {
        const char* what;
        std::string body;
        std::chrono::milliseconds window;
        // With holds empty, this must equal the whole message; otherwise it is only the beginning,
        // and holds must occur somewhere in the message.
        std::optional<std::string> error;  // how the failure starts; unset: started
        std::string holds = {};               // and a part of it that the system words its own way
    };
    // In the first two cases the interpreter named in the script exists, so the start itself
    // succeeds and the missing program shows only as exit code 127. In the case with bytes that
    // are not text, each invalid byte becomes one U+FFFD (EF BF BD): octal 351 gives one, and 355
    // 240 200, an encoded surrogate that UTF-8 forbids, gives three.
    const Case cases[] = {
        {"an interpreter the script names is missing", "#!/usr/bin/env quorvane-no-such-interpreter\n", long_window,
         "it ended at once with exit code 127: /usr/bin/env: ", "quorvane-no-such-interpreter"},
        {"the shell cannot find what it runs", "#!/bin/sh\nexec quorvane-no-such-program \"$0\"\n", long_window,
         "it ended at once with exit code 127: ", "quorvane-no-such-program"},
        {"an error it prints", "#!/bin/sh\necho 'settings: bad line 3' >&2\nexit 1\n", long_window,
         "it ended at once with exit code 1: settings: bad line 3"},
        {"killed by a signal", "#!/bin/sh\nkill -9 $$\n", long_window, "it ended at once, stopped by signal 9"},
        {"bytes that are not text", "#!/bin/sh\nprintf 'caf\\351 \\355\\240\\200.' >&2\nexit 2\n", long_window,
         "it ended at once with exit code 2: caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD."},
        {"hands over and ends well", "#!/bin/sh\necho 'handed over' >&2\nexit 0\n", long_window, std::nullopt},
        {"still runs after the window", "#!/bin/sh\necho running >&2\necho $$ > \"$MARK.part\"\n/bin/mv \"$MARK.part\" \"$MARK\"\nexec /bin/sleep 60\n",
         std::chrono::milliseconds(100), std::nullopt},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto script = bin / ("ends-" + std::to_string(++n));
        testing::write_text(script, c.body);
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        LaunchRequest request{script.string(), {}, std::nullopt};
        request.early_end_window = c.window;
        // Both ways of starting: by path, and as the very file that was approved.
        for (bool exact : {false, true}) {
            // Each pass has its own mark, so the second cannot take the first one's file for its
            // own.
            auto mark = root / ("running-" + std::to_string(n) + (exact ? "-exact" : ""));
            ::setenv("MARK", mark.c_str(), 1);
            std::string problem;
            auto opened = open_program(script.string(), problem);
            ASSERT_TRUE(opened) << problem;
            auto outcome = launch_detached(request, exact ? &*opened : nullptr);
            if (!c.error) {
                EXPECT_TRUE(outcome.started()) << *outcome.error;
            } else if (!c.holds.empty()) {
                EXPECT_TRUE(outcome.error && outcome.error->starts_with(*c.error) && outcome.error->find(c.holds) != std::string::npos)
                    << outcome.error.value_or("started");
            } else {
                // A start without an error reads as "started" here, so the comparison fails with a
                // clear text instead of reading an unset value.
                EXPECT_EQ(outcome.error.value_or("started"), *c.error);
            }
            ::unsetenv("MARK");
            // Only the script that sleeps writes its pid and is still there to be checked and
            // killed.
            if (c.body.find("sleep") != std::string::npos) {
                ASSERT_TRUE(testing::wait_until([&] { return std::filesystem::exists(mark); }));
                pid_t pid = std::stoi(testing::read_text(mark));
                EXPECT_EQ(::kill(pid, 0), 0) << "the program still runs after the window";
                ::kill(pid, SIGKILL);
            }
        }
    }
}

}  // namespace
}  // namespace quorvane::platform
