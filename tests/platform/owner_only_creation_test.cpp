/*
 * Checks that OwnerOnlyCreation closes the process umask to others while it lives and restores the
 * previous mask when it ends. Folders are made during and after its life, one of them by a forked
 * child, and their modes are compared under several starting masks.
 */
#include "platform/owner_only_creation.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/desktop_test_env.hpp"

namespace quorvane::platform {
namespace {

class OwnerOnlyCreationTest : public testing::DesktopTest {};

mode_t current_umask() {
    // The umask can only be read by setting it, so it is zero for a moment and then put back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

TEST_F(OwnerOnlyCreationTest, WhatIsCreatedMeanwhileIsOwnerOnlyAndTheMaskComesBack) {
    for (mode_t mask : {0000, 0022, 0027}) {
        const mode_t before = ::umask(mask);
        auto folder = root / ("under-" + std::to_string(mask));
        {
            // Held in an optional so that it can be ended before the scope closes; the mask is
            // then checked both after reset and after the scope.
            std::optional<OwnerOnlyCreation> closed(std::in_place);
            ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
            // A process started meanwhile keeps the closed mask for its whole life.
            const pid_t child = ::fork();
            if (child == 0) {
                // The child leaves through _exit so that it does not go on running the tests.
                const int made = ::mkdir((folder / "child").c_str(), 0777);
                ::_exit(made == 0 ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            closed.reset();
            EXPECT_EQ(current_umask(), mask) << "ended early";
        }
        EXPECT_EQ(current_umask(), mask) << "and not changed again when it goes";
        ASSERT_EQ(::mkdir((folder / "after").c_str(), 0777), 0);
        EXPECT_EQ(testing::mode_of(folder), 0700u) << mask;
        EXPECT_EQ(testing::mode_of(folder / "child"), 0700u) << mask;
        // For example, mask 0027 gives 0777 & ~0027 = 0750.
        EXPECT_EQ(testing::mode_of(folder / "after"), 0777u & ~mask) << "the user's mask again";
        ::umask(before);
    }
}

}  // namespace
}  // namespace quorvane::platform
