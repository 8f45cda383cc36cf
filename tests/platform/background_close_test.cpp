#include "platform/background_close.hpp"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

#include "support/test_limits.hpp"

namespace quorvane::platform {
namespace {

// Every descriptor handed over is closed, none is left open for the life of the program.
TEST(BackgroundClose, ClosesEveryDescriptorHandedOver) {
    std::vector<int> handed;
    for (int i = 0; i < 40; ++i) {
        const int descriptor = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(descriptor, 0);
        ASSERT_GE(::inotify_add_watch(descriptor, "/", IN_CREATE), 0);
        handed.push_back(descriptor);
        close_in_background(descriptor);
    }
    close_in_background(-1);  // nothing to close
    const bool all_closed = testing::wait_until([&] {
        for (int descriptor : handed)
            if (::fcntl(descriptor, F_GETFD) != -1) return false;
        return true;
    });
    EXPECT_TRUE(all_closed);
}

}  // namespace
}  // namespace quorvane::platform
