#pragma once
// The paths the user chose in a native save dialog during this run. The dialog
// records each choice; a command that writes where the page asks (a report
// export) writes only to a path found here, so page code alone cannot make the
// program write anywhere else. Thread-safe; kept in memory only.
#include <string>

namespace quorvane::platform {

void remember_save_dialog_choice(const std::string& path);

// Whether `path` is, byte for byte, a path the user chose in a save dialog.
bool chosen_in_save_dialog(const std::string& path);

}  // namespace quorvane::platform
