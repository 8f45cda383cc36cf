#pragma once
// Folders only their owner can enter. The program's own folders hold settings
// that may carry keys and the web view's stored data, so they are made 0700
// whatever the process's umask says, and files in them 0600.
#include <filesystem>
#include <system_error>

namespace quorvane::platform {

// Creates `folder` and every missing ancestor, each created one with mode 0700
// exactly (a umask of 000 or 077 changes nothing). Folders that already exist
// are left as they are. Empty on success.
std::error_code create_private_folders(const std::filesystem::path& folder);

// Makes `folder` itself 0700 when it lets anyone else in (the program's own
// folder, made by an older run under a loose umask). Empty on success.
std::error_code keep_folder_private(const std::filesystem::path& folder);

// Creates `folder` as above, then makes it and every folder below it 0700 and
// every file below it 0600. Links are neither followed nor changed. Errors on
// single entries are skipped; the first one is returned.
std::error_code make_tree_private(const std::filesystem::path& folder);

}  // namespace quorvane::platform
