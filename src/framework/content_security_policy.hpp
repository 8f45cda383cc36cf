#pragma once
#include <string>
#include <vector>

namespace quorvane::framework {

struct CspDirective {
    std::string name;
    std::vector<std::string> sources;
};

using ContentSecurityPolicy = std::vector<CspDirective>;

// The policy as sent: directives in order joined by "; ", sources by single spaces.
// Nonces and hashes join the matching directive ("script-src" / "style-src"),
// preceded by 'self' when the directive lacks it; a missing directive is appended.
std::string render_policy(const ContentSecurityPolicy& policy, const std::vector<std::string>& script_nonces,
                          const std::vector<std::string>& style_nonces, const std::vector<std::string>& script_hashes);

}  // namespace quorvane::framework
