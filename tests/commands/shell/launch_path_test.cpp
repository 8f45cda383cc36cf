/*
 * Runs check_launch_path over one table of paths for each path style and compares the result with
 * the exact refusal text, or with no value where the path is accepted. Many rows break more than
 * one rule, so the tables pin the order of the checks as well as their outcome.
 */
#include "commands/shell/launch_path.hpp"

#include <gtest/gtest.h>

namespace quorvane::commands {
namespace {

using platform::PathStyle;

const std::string control = "Path contains control characters";
const std::string network = "Network (UNC) paths are not allowed";
const std::string url = "URLs are not allowed here";
const std::string chars = "Path contains characters that can't be used to launch an external program";
const std::string option = "Paths beginning with '-' are not allowed";
const std::string relative = "Only absolute paths are allowed here";

// No refusal means the path is accepted. The texts are compared whole, so a reworded message has
// to change here too.
struct Case {
    std::string path;
    std::optional<std::string> refusal;
};

TEST(LaunchPath, WindowsRefusesWhatCmdCouldReadOnTheWay) {
    const Case cases[] = {
        {"", "Empty path"},
        {"C:/repo/a\nb", control},
        {"C:/repo/a\rb", control},
        {std::string("C:/repo/a\0b", 11), control},
        {"\\\\server\\share", network},
        {"//server/share", network},
        {"\\\\", network},
        {"//\n", control},  // control characters are tested first
        {"file:///etc/passwd", url},
        {"C:/x://y", url},
        {"//a://b", network},
        {"C:/Program Files (x86)/repo", chars},
        {"C:/repo/a&b", chars},
        {"C:/repo/%PATH%", chars},
        {"C:/repo/it's", chars},
        {"C:/repo/\"q\"", chars},
        {"C:/repo/a|b", chars},
        {"C:/repo/a<b", chars},
        {"C:/repo/a>b", chars},
        {"C:/repo/a^b", chars},
        {"C:/repo/a`b", chars},
        {"C:/repo/a;b", chars},
        {"C:/repo/a!b", chars},
        {"C:/repo/with\ttab", std::nullopt},
        {"C:\\Users\\me\\repo", std::nullopt},
        {"relative/path with spaces", relative},
        {"-", option},
        {"--install-extension=evil.vsix", option},
        {"/repo", relative},
    };
    for (const auto& c : cases) EXPECT_EQ(check_launch_path(c.path, PathStyle::windows), c.refusal) << c.path;
}

TEST(LaunchPath, ElsewhereOnlyWhatAnArgumentCannotHoldOrWouldBeReadAsAnOption) {
    // Several rows repeat paths of the Windows table with another outcome: "//server/share" is
    // accepted here, and "C:\Users\me\repo" is relative because it has no leading slash.
    const Case cases[] = {
        {"", "Empty path"},
        {"/repo/a\nb", control},
        {std::string("/repo/a\0b", 9), control},
        // One argument that no shell reads: these are ordinary folder names here.
        {"/home/me/app (old)", std::nullopt},
        {"/repo/R&D/it's 100% done; really!", std::nullopt},
        {"/repo/a^b|c<d>e`f\"g\"", std::nullopt},
        {"/repo/$HOME/caf\xC3\xA9", std::nullopt},
        {"//server/share", std::nullopt},
        {"/x://y", std::nullopt},
        {"/\\mixed/pair", std::nullopt},
        {"-", option},
        {"-Dfoo=bar", option},
        {"src/main.cpp", relative},
        {"~/repo", relative},
        {"C:\\Users\\me\\repo", relative},
        {"file:///etc/passwd", relative},
    };
    for (const auto& c : cases) EXPECT_EQ(check_launch_path(c.path, PathStyle::posix), c.refusal) << c.path;
    // A lone slash is the root folder; two separators with nothing after them already count.
    EXPECT_FALSE(is_unc_like_path("/"));
    EXPECT_TRUE(is_unc_like_path("//"));
}

}  // namespace
}  // namespace quorvane::commands
