/*
 * Checks that find_program searches the PATH of this process for bare names, with PATH narrowed to
 * folders the test controls.
 */
#include "platform/path_lookup.hpp"

#include <gtest/gtest.h>

#include "platform/desktop_test_env.hpp"

namespace quorvane::platform {
namespace {

using PathLookup = testing::DesktopTest;

TEST_F(PathLookup, FindsBareNamesOnThisProcessPath) {
    add_fake_program("tool");
    auto second = root / "second";
    std::filesystem::create_directories(second);
    // Begins with a relative and an empty entry, which the search has to get past to reach the
    // real folders.
    env.set("PATH", "relative::" + bin.string() + ":" + second.string());
    testing::write_text(second / "only-second", "#!/bin/sh\n");
    std::filesystem::permissions(second / "only-second", std::filesystem::perms::owner_all);

    EXPECT_EQ(find_program("tool"), bin / "tool");
    EXPECT_EQ(find_program("only-second"), second / "only-second");
    EXPECT_TRUE(program_on_search_path("tool"));
    EXPECT_FALSE(program_on_search_path("sh"));  // PATH holds only the test's folders
    // A name that already holds a path is not searched for.
    EXPECT_EQ(find_program((bin / "tool").string()), std::nullopt);
    EXPECT_EQ(find_program(""), std::nullopt);
}

}  // namespace
}  // namespace quorvane::platform
