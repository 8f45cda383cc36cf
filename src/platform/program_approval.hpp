#pragma once
// Asking the user, outside the page, whether a program a setting names may be
// run. The page can write every setting, so a program it names is started only
// once the user has approved that exact program in a native dialog.
#include <functional>
#include <string>

#include "platform/opened_program.hpp"

namespace quorvane::platform {

struct ProgramToApprove {
    std::string command;    // the program as the setting names it
    std::string real_path;  // the file it is, links resolved
    std::string role;       // what the setting uses it as, in words ("code editor")
    FileIdentity identity;  // the file at the moment it was asked about
    std::string given_file; // what it will be started with, shown to the user
};

// Answers true when the user approves the program; must not be called on the main thread.
using ApprovalAsker = std::function<bool(const ProgramToApprove&)>;

// The way approvals are asked for in this run (the native dialog in the program).
void set_approval_asker(ApprovalAsker asker);

// The user's answer; false when no asker is set.
bool ask_approval(const ProgramToApprove& program);

}  // namespace quorvane::platform
