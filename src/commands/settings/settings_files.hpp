#pragma once
// The page's persisted stores, one settings file each in the application
// folder. The content is opaque text: the page owns its format.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::commands {

// The largest store text that is written or read: settings are small, and a
// page script must not be able to fill the disk or the memory with one.
inline constexpr std::size_t largest_store = 8 * 1024 * 1024;

// The store of the page's preferences (the settings dialog's fields).
inline constexpr const char* page_settings_store = "quorvane-settings";

// How many set-aside copies of one store are kept (the newest).
inline constexpr std::size_t kept_copies_per_store = 3;

// The failure of a write whose `replaces` no longer matches the file.
inline constexpr std::string_view settings_changed_meanwhile = "The settings file was changed meanwhile";

// A store name is 1 to 64 ASCII letters, digits, '-' or '_' (so it can never
// name another folder or file than its own).
bool is_valid_store_name(std::string_view store_name);

// The store naming where the built-in providers' requests go. The page reads it
// at start, but it is the user's configuration: a page script that could write
// it would send every later key to a host of its choosing.
inline constexpr std::string_view provider_hosts_store = "quorvane-provider-hosts";

// Whether a page command may write or move the store (every valid name but the
// configuration above).
bool is_page_writable_store(std::string_view store_name);

// The settings file of a store: the application folder joined with the store
// name and ".json". Throws CommandFailure for a name outside the rule or an
// application folder that cannot be resolved.
std::filesystem::path settings_store_path(const std::string& store_name);

// The stored text, or nothing when the file does not exist or holds only white
// space. Anything but a regular file within `largest_store` is a failure.
std::optional<std::string> read_settings_file(std::string store_name);

// Replaces the stored text. A settings file that is a link stays one: the file
// it leads to is replaced (beside that file). A reader, or a crash at any moment, sees either the
// whole previous text or the whole new one. With `replaces`, the write happens
// only while the file still holds that text (empty: nothing stored), so a
// window that merged another window's change never writes over a newer one.
// A write that fails for want of room or access marks the store (unsaved_write_mark.hpp)
// with `mirrored_at`, the moment the page's own copy took this text, when it has one.
void write_settings_file(std::string store_name, std::string content, std::optional<std::string> replaces,
                         std::optional<std::int64_t> mirrored_at);

// When the store's last write failed with no successful write after it (milliseconds since
// 1970), once: the page tells the user at start that a newer text could not be kept.
std::optional<std::int64_t> take_unsaved_settings_write(std::string store_name);

// For the end-to-end tests only, set under the automation switch before any
// command runs: while a file stands at `flag`, every settings write fails as
// on a full disk, so a test can fill the disk without filling the machine's.
void fail_settings_writes_while(std::filesystem::path flag);

// Moves a settings file that the page could not read out of the way, unchanged,
// to "<store>.json.unreadable-<UTC time>" beside it (a counter is added when
// that name is taken), so that no later write replaces it. Only the newest
// `kept_copies_per_store` copies are kept. Returns the kept file's full path.
std::string set_aside_settings_file(std::string store_name);

// Removes the temporary files that writes ended by a crash or kill -9 left in
// the settings folder (and beside the files linked stores lead to). Call it at
// start, once this program holds the settings folder's lock: no write of
// another program can be under way then.
void remove_stale_settings_temporaries();

}  // namespace quorvane::commands
