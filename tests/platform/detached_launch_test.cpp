#include "platform/detached_launch.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sstream>

#include "platform/desktop_test_env.hpp"
#include "support/test_limits.hpp"

namespace quorvane::platform {
namespace {

using DetachedLaunch = testing::DesktopTest;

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

    add_fake_program("by-path");
    ASSERT_TRUE(launch_detached({(bin / "by-path").string(), {"x"}, std::nullopt}).started());
    ASSERT_TRUE(wait_for_call("by-path"));
    EXPECT_EQ(wait_for_call("by-path")->args, std::vector<std::string>{"x"});
}

TEST_F(DetachedLaunch, ReturnsWhileTheProgramRunsInASessionOfItsOwn) {
    auto record = root / "ids";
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
    EXPECT_FALSE(was_called("fine"));
}

}  // namespace
}  // namespace quorvane::platform
