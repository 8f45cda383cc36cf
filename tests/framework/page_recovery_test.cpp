/*
 * Checks the two decisions taken after a page's process has ended: which address to load again,
 * and whether another reload is still allowed. Both work on values passed in, a text and a point
 * in time, so the tests need no page and no waiting.
 */
#include "framework/page_recovery.hpp"

#include <gtest/gtest.h>

namespace quorvane::framework {
namespace {

TEST(PageRecovery, TheReloadAddressKeepsThePageAndMarksWhyItWasReloaded) {
    struct Case {
        const char* current;
        const char* reloaded;
    };
    const Case cases[] = {
        {"quorvane://localhost/", "quorvane://localhost/?webProcessEnded=crashed"},
        {"quorvane://localhost/index.html?window=blueprint-diff&repo=%2Fr&file=A.uasset",
         "quorvane://localhost/index.html?window=blueprint-diff&repo=%2Fr&file=A.uasset&webProcessEnded=crashed"},
        // A second crash replaces the first mark instead of adding one.
        {"quorvane://localhost/?webProcessEnded=memory&x=1", "quorvane://localhost/?x=1&webProcessEnded=crashed"},
        {"quorvane://localhost/#top", "quorvane://localhost/?webProcessEnded=crashed#top"},
        // Never another origin: the program's start page instead.
        {"https://example.com/?a=1", "quorvane://localhost/?webProcessEnded=crashed"},
        {"", "quorvane://localhost/?webProcessEnded=crashed"},
    };
    for (const auto& c : cases) EXPECT_EQ(address_after_page_ended(c.current, "crashed"), c.reloaded) << c.current;
}

TEST(PageRecovery, APageThatKeepsEndingIsReloadedOnlyAFewTimesAMinute) {
    PageReloadBudget budget(3, std::chrono::seconds(60));
    // A fixed start makes the result independent of the real clock, and the hour leaves room to
    // subtract the 60 seconds without going below the clock's zero.
    const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    EXPECT_TRUE(budget.take(start));
    EXPECT_TRUE(budget.take(start + std::chrono::seconds(1)));
    EXPECT_TRUE(budget.take(start + std::chrono::seconds(2)));
    EXPECT_FALSE(budget.take(start + std::chrono::seconds(3)));
    // At 62 seconds the reloads taken at 0 and 1 are more than 60 seconds old, so there is room
    // again.
    EXPECT_TRUE(budget.take(start + std::chrono::seconds(62)));
}

}  // namespace
}  // namespace quorvane::framework
