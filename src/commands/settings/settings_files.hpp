#pragma once
// The page's persisted stores, one settings file each in the application
// folder. The content is opaque text: the page owns its format.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::commands {

// A store name is 1 to 64 ASCII letters, digits, '-' or '_' (so it can never
// name another folder or file than its own).
bool is_valid_store_name(std::string_view store_name);

// The settings file of a store: the application folder joined with the store
// name and ".json". Throws CommandFailure for a name outside the rule or an
// application folder that cannot be resolved.
std::filesystem::path settings_store_path(const std::string& store_name);

// The stored text, or nothing when the file does not exist or holds only white space.
std::optional<std::string> read_settings_file(std::string store_name);

// Replaces the stored text. A reader, or a crash at any moment, sees either the
// whole previous text or the whole new one.
void write_settings_file(std::string store_name, std::string content);

// Moves a settings file that the page could not read out of the way, unchanged,
// to "<store>.json.unreadable-<UTC time>" beside it (a counter is added when
// that name is taken), so that no later write replaces it. Returns the kept
// file's full path.
std::string set_aside_settings_file(std::string store_name);

}  // namespace quorvane::commands
