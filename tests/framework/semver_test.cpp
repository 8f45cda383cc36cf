/*
 * Checks which texts parse as versions and how parsed versions rank. parse_semver gives an empty
 * result for a malformed text, and compare_precedence gives a number of which only the sign is
 * tested: below, equal or above zero.
 */
#include "framework/updater/semver.hpp"

#include <gtest/gtest.h>

using quorvane::framework::updater::compare_precedence;
using quorvane::framework::updater::parse_semver;

TEST(SemVer, AcceptsOnlyWellFormedVersions) {
    for (const char* good : {"0.1.0", "1.2.3", "10.20.30", "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-0.3.7",
                             "1.0.0-x.7.z.92", "1.0.0+20130313144700", "1.0.0-beta+exp.sha.5114f85", "1.0.0-x-y"})
        EXPECT_TRUE(parse_semver(good)) << good;
    // Leading zeros are refused in the core numbers and in numeric pre-release parts (01), while a
    // lone 0 is accepted above.
    for (const char* bad : {"", "1", "1.2", "1.2.3.4", "v1.2.3", "01.2.3", "1.02.3", "1.2.3-", "1.2.3-01",
                            "1.2.3-a..b", "1.2.3+", "1.2.3-a$b", " 1.2.3", "1.2.x", "-1.2.3"})
        EXPECT_FALSE(parse_semver(bad)) << bad;
}

TEST(SemVer, PrecedenceFollowsTheSemanticVersioningOrder) {
    // Each version ranks strictly above the one before it.
    const char* ascending[] = {"0.1.0",       "0.1.1",         "0.2.0",        "0.10.0",      "1.0.0-alpha",
                               "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11",
                               "1.0.0-rc.1",  "1.0.0",         "1.0.1",        "2.0.0",       "10.0.0"};
    // The 15 versions give 14 neighbouring pairs. Each is compared both ways, so a comparison with
    // a fixed sign would fail. 0.2.0 before 0.10.0 would be the wrong way round as text.
    for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
        // Dereferenced without a check, so every entry in the list has to be well formed.
        auto lower = *parse_semver(ascending[i]), higher = *parse_semver(ascending[i + 1]);
        EXPECT_LT(compare_precedence(lower, higher), 0) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_GT(compare_precedence(higher, lower), 0) << ascending[i + 1] << " > " << ascending[i];
    }
}

TEST(SemVer, BuildMetadataDoesNotChangePrecedence) {
    EXPECT_EQ(compare_precedence(*parse_semver("1.0.0+1"), *parse_semver("1.0.0+2")), 0);
    EXPECT_EQ(compare_precedence(*parse_semver("0.1.0"), *parse_semver("0.1.0+build.7")), 0);
    // Numbers compare as numbers, beyond what fits in 32 bits too.
    EXPECT_LT(compare_precedence(*parse_semver("1.0.0-9"), *parse_semver("1.0.0-10")), 0);
    // 4294967295 is the largest 32-bit value; in 32 bits the next number would wrap to 0 and rank
    // lower.
    EXPECT_LT(compare_precedence(*parse_semver("4294967295.0.0"), *parse_semver("4294967296.0.0")), 0);
}
