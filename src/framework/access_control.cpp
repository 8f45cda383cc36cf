/*
 * Decides whether a window may run a command, from a list of grants that is searched by command
 * and then matched against the window's label. Both grant and check rely on the list being sorted
 * by command, since each uses a binary search. What no grant covers is refused.
 */
#include "framework/access_control.hpp"

#include <algorithm>

namespace quorvane::framework {

bool label_matches(std::string_view pattern, std::string_view label) {
    // Iterative glob with backtracking to the last star.
    std::size_t p = 0, l = 0, star = std::string_view::npos, mark = 0;
    while (l < label.size()) {
        // The star is tested before the plain comparison, so a '*' inside the label cannot use up
        // a pattern star as an ordinary character.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = l;
        } else if (p < pattern.size() && pattern[p] == label[l]) {
            ++p;
            ++l;
        } else if (star != std::string_view::npos) {
            // The last star takes one more character and matching resumes after it. With "a*c" on
            // "abcc" the star first takes nothing, then "b", then "bc", and the final "c" matches.
            p = star + 1;
            l = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::string acl_refusal(std::string_view command) { return "Command " + std::string(command) + " not allowed by ACL"; }

void AccessControl::grant(std::string command, Grant grant) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), command,
                               [](const Entry& e, const std::string& c) { return e.command < c; });
    // A command granted twice keeps both grants, and either one can allow a call.
    if (at != entries_.end() && at->command == command) {
        at->grants.push_back(std::move(grant));
    } else {
        entries_.insert(at, Entry{std::move(command), {std::move(grant)}});
    }
}

std::optional<std::string> AccessControl::check(std::string_view command, std::string_view window_label,
                                                bool local_content) const {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), command,
                               [](const Entry& e, std::string_view c) { return e.command < c; });
    if (at != entries_.end() && at->command == command) {
        for (const auto& grant : at->grants) {
            if (grant.local_only && !local_content) continue;
            for (const auto& pattern : grant.windows)
                if (label_matches(pattern, window_label)) return std::nullopt;
        }
    }
    return acl_refusal(command);
}

}  // namespace quorvane::framework
