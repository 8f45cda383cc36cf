#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::framework {

// A window-label pattern: "*" stands for any run of characters.
bool label_matches(std::string_view pattern, std::string_view label);

struct Grant {
    bool local_only = true;
    std::vector<std::string> windows;  // label patterns
};

// The resolved capability: built-in group and plug-in commands (full names such
// as "plugin:dialog|open") with their grants. The program's own commands are
// outside it.
class AccessControl {
public:
    void grant(std::string command, Grant grant);

    // The matching grant's absence is a refusal: returns the rejection text, or
    // nothing when the call may run.
    std::optional<std::string> check(std::string_view command, std::string_view window_label, bool local_content) const;

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string command;
        std::vector<Grant> grants;
    };
    std::vector<Entry> entries_;  // sorted by command
};

std::string acl_refusal(std::string_view command);

}  // namespace quorvane::framework
