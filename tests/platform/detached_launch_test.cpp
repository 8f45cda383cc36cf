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
