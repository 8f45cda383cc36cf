#include "platform/single_instance.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>

#include "platform/desktop_test_env.hpp"

namespace quorvane::platform {
namespace {

using Role = InstanceClaim::Role;
using namespace std::chrono_literals;

class SingleInstance : public testing::DesktopTest {
protected:
    std::filesystem::path place() const { return root / "run"; }
    InstanceClaim claim(const std::filesystem::path& guarded, const std::string& request, std::chrono::milliseconds limit = 10s) {
        return claim_single_instance(place(), guarded, request, limit);
    }
};

TEST_F(SingleInstance, ALaterStartHandsItsRequestToTheRunningOneAndOtherFoldersHaveTheirOwn) {
    auto first = claim(root / "settings-a", "open\n/some/folder");
    ASSERT_EQ(first.role, Role::first) << first.message;
    ASSERT_GE(first.listener, 0);
    EXPECT_EQ(testing::mode_of(place()), 0700u);

    // The later start waits for its answer while the running program takes the request.
    auto later = std::async(std::launch::async, [&] { return claim(root / "settings-a", "open\n/other folder"); });
    std::optional<std::string> taken;
    for (int i = 0; i < 200 && !taken; ++i) {
        taken = take_instance_request(first.listener);
        if (!taken) std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(taken, "open\n/other folder");
    EXPECT_EQ(later.get().role, Role::handed_over);

    // Programs of another settings folder (another HOME) run beside it.
    auto other = claim(root / "settings-b", "show\n");
    EXPECT_EQ(other.role, Role::first) << other.message;
    ::close(other.listener);
    ::close(first.listener);
}

TEST_F(SingleInstance, AProgramThatHoldsTheLockButNeverAnswersIsNotJoinedByASecond) {
    auto first = claim(root / "settings", "show\n");
    ASSERT_EQ(first.role, Role::first);
    // Nobody takes the request: the later start gives up after its limit instead of starting.
    auto later = claim(root / "settings", "show\n", 300ms);
    EXPECT_EQ(later.role, Role::no_answer);
    ::close(first.listener);
}

TEST_F(SingleInstance, TheLockEndsWithItsProgramWhateverWayItEnds) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto held = claim(root / "settings", "show\n");
        char role = held.role == Role::first ? 'f' : 'x';
        (void)!::write(ready[1], &role, 1);
        ::pause();
        ::_exit(0);
    }
    char role = 0;
    ASSERT_EQ(::read(ready[0], &role, 1), 1);
    EXPECT_EQ(role, 'f');
    EXPECT_EQ(claim(root / "settings", "show\n", 200ms).role, Role::no_answer);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The socket it left behind is stale: the next start takes over.
    auto next = claim(root / "settings", "show\n");
    EXPECT_EQ(next.role, Role::first) << next.message;
    ::close(next.listener);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(SingleInstance, APlaceWithALongPathStillWorks) {
    auto deep = root / std::string(60, 'd') / std::string(60, 'e');
    auto first = claim_single_instance(deep, root / "settings", "show\n", 10s);
    ASSERT_EQ(first.role, Role::first) << first.message;
    auto later = std::async(std::launch::async, [&] { return claim_single_instance(deep, root / "settings", "show\n", 10s); });
    std::optional<std::string> taken;
    for (int i = 0; i < 200 && !taken; ++i) {
        taken = take_instance_request(first.listener);
        if (!taken) std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(taken, "show\n");
    EXPECT_EQ(later.get().role, Role::handed_over);
    ::close(first.listener);
}

}  // namespace
}  // namespace quorvane::platform
