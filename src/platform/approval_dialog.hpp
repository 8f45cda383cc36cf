#pragma once
// The native dialog that asks whether a program a setting names may be run.
// Its text is the back-end's own: the page has no say in what it shows.
#include <chrono>
#include <string>

#include "platform/program_approval.hpp"

namespace quorvane::platform {

inline constexpr const char* approval_dialog_title = "Quorvane: allow a program?";

// Shows the dialog on the main thread over the program's active window and
// waits, on the calling thread, for the user's answer; true for "Allow". An
// unanswered dialog is closed after `limit` and counts as refused.
bool ask_in_approval_dialog(const ProgramToApprove& program,
                            std::chrono::seconds limit = std::chrono::seconds(600));

// The dialog's explanation for `program`: every control and direction
// character of its paths written out ("<U+202E>"), so none can hide or reorder them.
std::string approval_dialog_text(const ProgramToApprove& program);

}  // namespace quorvane::platform
