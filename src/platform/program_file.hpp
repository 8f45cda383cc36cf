#pragma once
// Puts a new program file in place of the installed one: written into a private
// temporary folder beside it (so the rename stays on one file system), given the
// installed file's mode, then renamed over it. Nothing is replaced on failure.
#include <string>
#include <string_view>

namespace quorvane::platform {

bool replace_program_file(const std::string& program_path, std::string_view contents, std::string& error);

// The same with the new program read from the file open as `package_fd`, from its
// start, a piece at a time.
bool replace_program_file_from(const std::string& program_path, int package_fd, std::string& error);

// The path of the running program's file, even after it was replaced (the
// kernel then names the old file "<path> (deleted)").
std::string running_program_path();
std::string program_path_from_link(std::string link);

}  // namespace quorvane::platform
