#pragma once
// The programs the user approved in the native dialog, kept by the back-end in
// a file of its own in the application folder. Its name (beginning with a dot)
// is no settings store's, no command of the page writes there, and it is read
// only as a small regular file that is not a link, belongs to this user and
// is open to no one else. Each approval is of one file: the same path naming a
// changed or another file is asked for again.
#include <filesystem>
#include <string>

#include "platform/program_approval.hpp"

namespace quorvane::platform {

inline constexpr const char* approved_programs_file_name = ".approved-programs.json";

// The application folder joined with the file name above.
std::filesystem::path approved_programs_path();

// Whether this command, resolving to this real path and file, was approved; a
// file that cannot be read or trusted approves nothing.
bool is_program_approved(const ProgramToApprove& program);

// Adds the approval; false when the file could not be written.
bool remember_program_approval(const ProgramToApprove& program);

}  // namespace quorvane::platform
