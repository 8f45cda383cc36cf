/*
 * Checks that the application folder follows XDG_CONFIG_HOME as it stands at each call, with
 * .config under the home folder as the fallback.
 */
#include "platform/known_folders.hpp"

#include <gtest/gtest.h>

#include "platform/desktop_test_env.hpp"

namespace quorvane::platform {
namespace {

using KnownFolders = testing::DesktopTest;

TEST_F(KnownFolders, ApplicationFolderIsUnderTheConfigHomeResolvedOnEveryCall) {
    EXPECT_EQ(application_folder(), config / "com.quorvane.app");
    env.set("XDG_CONFIG_HOME", (root / "other").string());
    EXPECT_EQ(application_folder(), root / "other" / "com.quorvane.app");
    // The XDG rules accept only absolute paths, so an empty or relative value acts like an unset
    // one.
    for (const char* ignored : {"", "relative/config"}) {
        env.set("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(roaming_app_data(), home / ".config") << ignored;
    }
    env.set("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(application_folder(), home / ".config" / "com.quorvane.app");
}

}  // namespace
}  // namespace quorvane::platform
