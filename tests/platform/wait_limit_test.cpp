/*
 * Checks how a WaitLimit grows with the factor in QUORVANE_TEST_SLOWNESS, first for fixed texts
 * and then for 500 seeded random pairs of limit and factor. The variable is set before each look,
 * as the factor is expected to follow it at once.
 */
#include "platform/wait_limit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "platform/desktop_test_env.hpp"

namespace quorvane::platform {
namespace {

using namespace std::chrono_literals;

TEST(WaitLimit, IsStretchedByTheTestSlownessAndReadsAnythingElseAsOne) {
    testing::ScopedEnvironment env;
    // Factors below 1 count as 1 and those above 1000 as 1000. A number with something after it,
    // such as "3x", is not read as 3.
    const struct {
        std::optional<std::string> raw;
        double factor;
    } cases[] = {
        {std::nullopt, 1}, {"", 1},      {"1", 1},   {"3", 3},     {"2.5", 2.5}, {" 4 ", 4},  {"0.5", 1},
        {"0", 1},          {"-3", 1},    {"abc", 1}, {"3x", 1},    {"nan", 1},   {"inf", 1},  {"1e9", 1000},
    };
    constexpr WaitLimit five_seconds{5s};
    for (const auto& each : cases) {
        env.set("QUORVANE_TEST_SLOWNESS", each.raw);
        EXPECT_DOUBLE_EQ(wait_stretch(), each.factor) << each.raw.value_or("(unset)");
        // With "2.5" the 5000ms become 12500ms, while written() stays at 5s.
        EXPECT_EQ(five_seconds.stretched(), std::chrono::milliseconds(std::llround(5000 * each.factor)))
            << each.raw.value_or("(unset)");
        EXPECT_EQ(five_seconds.written(), 5s);
    }
}

TEST(WaitLimit, NeverShortensALimitWhateverItIsAndWhateverTheFactor) {
    testing::ScopedEnvironment env;
    std::mt19937 random(63);
    std::uniform_int_distribution<long long> written(1, 10'000'000);
    std::uniform_real_distribution<double> factor(1.0, 1000.0);
    for (int i = 0; i < 500; ++i) {
        const auto limit = std::chrono::milliseconds(written(random));
        const double by = factor(random);
        env.set("QUORVANE_TEST_SLOWNESS", std::to_string(by));
        const auto stretched = WaitLimit{limit}.stretched();
        EXPECT_GE(stretched, limit);
        // Compared with the factor as read back, since std::to_string kept just six decimals of
        // it; 1ms is left for rounding.
        EXPECT_NEAR(static_cast<double>(stretched.count()), static_cast<double>(limit.count()) * wait_stretch(), 1.0);
    }
}

}  // namespace
}  // namespace quorvane::platform
