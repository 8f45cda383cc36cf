/*
 * Works on a copy of the base policy: adds the nonces and hashes to the script and style
 * directives, then joins everything into one header text.
 */
#include "framework/content_security_policy.hpp"

#include <algorithm>

namespace quorvane::framework {
namespace {

void add_sources(ContentSecurityPolicy& policy, const std::string& name, const std::vector<std::string>& nonces,
                 const std::vector<std::string>& hashes) {
    // With nothing to add the directive stays as it is. Appending an empty style-src with 'self'
    // would replace the fallback to default-src.
    if (nonces.empty() && hashes.empty()) return;
    auto found = std::find_if(policy.begin(), policy.end(), [&](const CspDirective& d) { return d.name == name; });
    if (found == policy.end()) {
        policy.push_back({name, {}});
        // push_back may move the elements, so the iterator is taken afresh.
        found = policy.end() - 1;
    }
    auto& sources = found->sources;
    if (std::find(sources.begin(), sources.end(), "'self'") == sources.end()) sources.push_back("'self'");
    // Nonce abc on a missing script-src gives "script-src 'self' 'nonce-abc'". A hash must already
    // carry its algorithm prefix, as only quotes are added.
    for (const auto& nonce : nonces) sources.push_back("'nonce-" + nonce + "'");
    for (const auto& hash : hashes) sources.push_back("'" + hash + "'");
}

}  // namespace

std::string render_policy(const ContentSecurityPolicy& base, const std::vector<std::string>& script_nonces,
                          const std::vector<std::string>& style_nonces, const std::vector<std::string>& script_hashes) {
    ContentSecurityPolicy policy = base;
    add_sources(policy, "script-src", script_nonces, script_hashes);
    add_sources(policy, "style-src", style_nonces, {});
    std::string text;
    for (const auto& directive : policy) {
        if (!text.empty()) text += "; ";
        text += directive.name;
        for (const auto& source : directive.sources) text += " " + source;
    }
    return text;
}

}  // namespace quorvane::framework
