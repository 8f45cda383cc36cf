/*
 * Feeds manifest texts to read_update_manifest and checks either the offer it returns or the exact
 * error text it sets. It also covers the two helpers that tie a signature to a release:
 * trusted_comment_names and file_name_of_url. These tests need no network or files, as all input
 * is written inline.
 */
#include "framework/updater/update_manifest.hpp"

#include <gtest/gtest.h>

using namespace quorvane::framework::updater;

TEST(UpdateManifest, ReadsThisPlatformsEntry) {
    std::string error;
    auto offer = read_update_manifest(R"({"version":"0.2.0","notes":"Fixes","pub_date":"2026-12-01T10:00:00Z",
        "platforms":{"windows-x86_64":{"url":"https://h/w.msi","signature":"W"},
                     "linux-x86_64":{"url":"https://h/dl/quorvane-0.2.0","signature":"L"}}})",
                                      this_platform, error);
    ASSERT_TRUE(offer) << error;
    EXPECT_EQ(offer->version, "0.2.0");
    EXPECT_EQ(offer->notes, "Fixes");
    EXPECT_EQ(offer->pub_date, "2026-12-01T10:00:00Z");
    EXPECT_EQ(offer->url, "https://h/dl/quorvane-0.2.0");
    EXPECT_EQ(offer->signature, "L");
    // `raw` keeps the whole manifest, including the entry for the other platform, not just the
    // chosen one.
    EXPECT_EQ(offer->raw["platforms"].size(), 2u);
}

// Without a `platforms` object, the address and signature come from the top level. The leading "v"
// of the version is dropped, so "v1.0.0" is offered as "1.0.0".
TEST(UpdateManifest, ReadsATopLevelEntryOfAPerPlatformServer) {
    std::string error;
    auto offer = read_update_manifest(R"({"version":"v1.0.0","url":"https://h/q","signature":"S"})", this_platform, error);
    ASSERT_TRUE(offer) << error;
    EXPECT_EQ(offer->version, "1.0.0");
    EXPECT_EQ(offer->url, "https://h/q");
}

TEST(UpdateManifest, RefusesUnusableManifests) {
    struct Case {
        const char* body;
        const char* message;
    };
    // An entry with an address but no signature counts as no release at all, and gets the same
    // message as a platform that is not listed. The address must be https wherever the manifest is
    // otherwise complete.
    const Case cases[] = {
        {"not json", "The update manifest is not a JSON object"},
        {"[1,2]", "The update manifest is not a JSON object"},
        {R"({"url":"https://h/q","signature":"S"})", "The update manifest has no valid version"},
        {R"({"version":"latest","url":"https://h/q","signature":"S"})", "The update manifest has no valid version"},
        {R"({"version":"1.0.0","platforms":{"windows-x86_64":{"url":"https://h/w","signature":"W"}}})",
         "The update manifest has no release for linux-x86_64"},
        {R"({"version":"1.0.0","platforms":{"linux-x86_64":{"url":"https://h/q"}}})",
         "The update manifest has no release for linux-x86_64"},
        {R"({"version":"1.0.0","url":"http://h/q","signature":"S"})", "The update package's address is not https"},
        {R"({"version":"1.0.0","url":"file:///bin/sh","signature":"S"})", "The update package's address is not https"},
    };
    for (const auto& c : cases) {
        // A fresh string for each row, so a message left by an earlier row cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(read_update_manifest(c.body, this_platform, error)) << c.body;
        EXPECT_EQ(error, c.message) << c.body;
    }
}

TEST(UpdateManifest, TrustedCommentMustNameTheOfferedVersionAndFile) {
    struct Case {
        const char* comment;
        bool accepted;
    };
    const Case cases[] = {
        {"version:0.2.0 file:quorvane-0.2.0", true},
        {"timestamp:1797347283\tfile:quorvane-0.2.0\tversion:0.2.0", true},
        {"timestamp:1797347283\tfile:quorvane-0.2.0", false},  // minisign's default names no version
        {"version:0.1.5 file:quorvane-0.2.0", false},
        {"version:0.2.0 file:quorvane-0.1.5", false},
        {"version:0.2.0.1 file:quorvane-0.2.0", false},
        {"version:0.2.0", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trusted_comment_names(c.comment, "0.2.0", "quorvane-0.2.0"), c.accepted) << c.comment;
    // Port, folders, query and fragment all fall away, leaving the last path segment.
    EXPECT_EQ(file_name_of_url("https://h:8443/dl/quorvane-0.2.0?token=1#x"), "quorvane-0.2.0");
}
