#pragma once
// Semantic versions (MAJOR.MINOR.PATCH[-PRERELEASE][+BUILD]) and their precedence.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::framework::updater {

struct SemVer {
    unsigned long long major = 0, minor = 0, patch = 0;
    std::vector<std::string> prerelease;  // dot-separated identifiers; empty for a release
    std::string build;                    // ignored by precedence
};

// None when `text` is not a semantic version (a leading "v" is not accepted).
std::optional<SemVer> parse_semver(std::string_view text);

// Negative, zero or positive as `a` has lower, equal or higher precedence than `b`.
int compare_precedence(const SemVer& a, const SemVer& b);

}  // namespace quorvane::framework::updater
