#include "commands/shell/launch_path.hpp"

#include <gtest/gtest.h>

namespace quorvane::commands {
namespace {

TEST(LaunchPath, RefusesWhatCouldChangeWhatTheStartedProgramDoes) {
    const std::string control = "Path contains control characters";
    const std::string network = "Network (UNC) paths are not allowed";
    const std::string url = "URLs are not allowed here";
    const std::string chars = "Path contains characters that can't be used to launch an external program";
    const std::string option = "Paths beginning with '-' are not allowed";
    const std::string relative = "Only absolute paths are allowed here";
    struct Case {
        std::string path;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"", "Empty path"},
        {"/repo/a\nb", control},
        {"/repo/a\rb", control},
        {std::string("/repo/a\0b", 9), control},
        {"\\\\server\\share", network},
        {"//server/share", network},
        {"\\\\", network},
        {"//\n", control},  // control characters are tested first
        {"\\/mixed/pair", relative},
        {"/\\mixed/pair", std::nullopt},
        {"file:///etc/passwd", url},
        {"C:/x://y", url},
        {"//a://b", network},
        {"C:/Program Files (x86)/repo", chars},
        {"/repo/a&b", chars},
        {"/repo/%PATH%", chars},
        {"/repo/it's", chars},
        {"/repo/\"q\"", chars},
        {"/repo/a|b", chars},
        {"/repo/a<b", chars},
        {"/repo/a>b", chars},
        {"/repo/a^b", chars},
        {"/repo/a`b", chars},
        {"/repo/a;b", chars},
        {"/repo/a!b", chars},
        {"/repo/with\ttab", std::nullopt},
        {"relative/path with spaces", relative},
        {"/repo/$HOME/caf\xC3\xA9", std::nullopt},
        {"-", option},
        {"--install-extension=evil.vsix", option},
        {"-Dfoo=bar", option},
        {"src/main.cpp", relative},
        {"~/repo", relative},
        {"C:\\Users\\me\\repo", relative},  // absolute only on Windows
    };
    for (const auto& c : cases) EXPECT_EQ(check_launch_path(c.path), c.refusal) << c.path;
    EXPECT_FALSE(is_unc_like_path("/"));
    EXPECT_TRUE(is_unc_like_path("//"));
}

}  // namespace
}  // namespace quorvane::commands
