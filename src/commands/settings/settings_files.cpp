#include "commands/settings/settings_files.hpp"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#include <mutex>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/command_failure.hpp"
#include "commands/settings/unsaved_write_mark.hpp"
#include "commands/shell/chosen_editor.hpp"
#include "git/repository_refusal.hpp"
#include "git/text.hpp"
#include "platform/bounded_file.hpp"
#include "platform/known_folders.hpp"
#include "platform/private_folder.hpp"
#include "platform/replace_file.hpp"

namespace quorvane::commands {

namespace {

constexpr std::size_t longest_store_name = 64;

// Every write of every store, one at a time.
std::mutex settings_write_lock;

// The end-to-end tests' full disk (fail_settings_writes_while); set before any write runs.
std::filesystem::path full_disk_flag;

bool disk_is_simulated_full() {
    std::error_code error;
    return !full_disk_flag.empty() && std::filesystem::exists(full_disk_flag, error);
}

// The underlying error text of a failure on `path`: the path, then the system's reason.
std::string failure_on(const std::filesystem::path& path, const std::string& reason) {
    return path.string() + ": " + reason;
}

std::string size_in_words(std::uint64_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MiB"; }

using git::SettingsFileReason;
using git::settings_file_reason;

std::string too_large() { return settings_file_reason(SettingsFileReason::too_large, size_in_words(largest_store)); }

// Why the file at `path` could not be read, as one of the kinds the page words
// in the user's language; only a reason the system gives beyond these is its own text.
std::string unreadable_reason(const std::filesystem::path& path, const platform::BoundedFile& file) {
    using Problem = platform::BoundedFile::Problem;
    if (file.problem == Problem::link) return settings_file_reason(SettingsFileReason::symbolic_link);
    if (file.problem == Problem::not_regular) {
        struct stat info {};
        bool folder = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        return settings_file_reason(folder ? SettingsFileReason::is_folder : SettingsFileReason::not_regular_file);
    }
    const auto& system = std::generic_category();
    if (file.message == system.message(EACCES) || file.message == system.message(EPERM))
        return settings_file_reason(SettingsFileReason::no_permission);
    return settings_file_reason(SettingsFileReason::system_refused, file.message);
}

// The stored text, or nothing when nothing is there. Only a regular file within
// the size limit is read, and its type is checked before it is opened, so a
// pipe or a link to a device neither blocks nor fills memory.
std::optional<std::string> read_stored_text(const std::filesystem::path& path) {
    auto file = platform::read_file_up_to(path, largest_store);
    if (file.problem == platform::BoundedFile::Problem::missing) return std::nullopt;
    if (!file.ok()) throw CommandFailure("Failed to read settings file: " + failure_on(path, unreadable_reason(path, file)));
    if (file.truncated) throw CommandFailure("Failed to read settings file: " + failure_on(path, too_large()));
    return std::move(file.bytes);
}

// "<store>.json.unreadable-<stamp>[-<counter>]" as (stamp, counter), for ordering kept copies.
std::optional<std::pair<std::string, long>> kept_copy_order(const std::string& name, const std::string& prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    std::string rest = name.substr(prefix.size());
    auto dash = rest.find('-');
    std::string stamp = rest.substr(0, dash);
    long counter = 1;
    if (dash != std::string::npos) {
        try {
            counter = std::stol(rest.substr(dash + 1));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::pair{stamp, counter};
}

// Whether anything, a dangling link included, is at `path`.
bool something_at(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The highest counter among the kept copies of this store made in the second `stamp`; 0 when none.
long newest_kept_counter(const std::filesystem::path& path, const std::string& stamp) {
    const std::string prefix = path.filename().string() + ".unreadable-";
    long newest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error)) {
        auto order = kept_copy_order(entry.path().filename().string(), prefix);
        if (order && order->first == stamp) newest = std::max(newest, order->second);
    }
    return newest;
}

// Keeps the newest `kept_copies_per_store` set-aside copies of a store and removes the older ones.
void remove_older_kept_copies(const std::filesystem::path& path) {
    const std::string prefix = path.filename().string() + ".unreadable-";
    std::vector<std::pair<std::pair<std::string, long>, std::filesystem::path>> copies;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error)) {
        if (auto order = kept_copy_order(entry.path().filename().string(), prefix)) copies.emplace_back(*order, entry.path());
    }
    if (copies.size() <= kept_copies_per_store) return;
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = kept_copies_per_store; i < copies.size(); ++i) {
        std::filesystem::remove(copies[i].second, error);  // a link is removed, never what it names
    }
}

// The moment as "20261216T010502Z", safe in a file name on every system.
std::string utc_stamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// What a write replaces: the file itself, or, for a settings file that is a
// link (a dotfiles manager's) to a regular file of this user, the file the link
// leads to, so the link stays. A link to anything else (a device, a pipe,
// nothing) is replaced itself, never what it names.
std::filesystem::path written_path(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error)) || error) break;
        auto target = std::filesystem::read_symlink(at, error);
        if (error) return path;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    struct stat info {};
    if (at == path || ::lstat(at.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return path;
    return at;
}

constexpr std::string_view temporary_suffix = ".json.tmp";

// Whether `name` is a temporary file a write of a store left: "<store>.<six characters>.json.tmp".
bool is_store_temporary(const std::string& name) {
    if (!name.ends_with(temporary_suffix)) return false;
    std::string stem = name.substr(0, name.size() - temporary_suffix.size());
    auto dot = stem.rfind('.');
    return dot != std::string::npos && stem.size() - dot - 1 == 6 && is_valid_store_name(stem.substr(0, dot));
}

void remove_temporaries_in(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        if (is_store_temporary(entry.path().filename().string()) && entry.symlink_status(ignored).type() == std::filesystem::file_type::regular)
            std::filesystem::remove(entry.path(), ignored);
    }
}

}  // namespace

bool is_valid_store_name(std::string_view store_name) {
    if (store_name.empty() || store_name.size() > longest_store_name) return false;
    for (char c : store_name) {
        bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!allowed) return false;
    }
    return true;
}

bool is_page_writable_store(std::string_view store_name) { return store_name != provider_hosts_store; }

namespace {

void require_page_writable(const std::string& store_name) {
    if (!is_page_writable_store(store_name))
        throw CommandFailure("The settings store '" + store_name + "' is configuration the page cannot change");
}

}  // namespace

std::filesystem::path settings_store_path(const std::string& store_name) {
    if (!is_valid_store_name(store_name)) throw CommandFailure("Invalid settings store name");
    std::filesystem::path folder;
    try {
        folder = platform::application_folder();
    } catch (const platform::KnownFolderError& error) {
        throw CommandFailure(std::string("Failed to resolve app config directory: ") + error.what());
    }
    return folder / (store_name + ".json");
}

namespace {

// Moves what stands at `path` to "<path>.unreadable-<stamp>[-<n>]"; under the write lock.
std::string set_aside(const std::filesystem::path& path) {
    std::error_code error;
    // Whatever stands there is moved, a pipe or a link as itself: nothing is opened.
    if (!something_at(path))
        throw CommandFailure("Failed to keep the unreadable settings file: there is no such file");

    const std::string stamp = utc_stamp();
    const std::string base = path.string() + ".unreadable-" + stamp;
    // Later copies of one second count up from the highest there, so the newest always sorts last.
    auto name_for = [&](long counter) { return counter == 1 ? base : base + "-" + std::to_string(counter); };
    long counter = newest_kept_counter(path, stamp) + 1;
    std::filesystem::path kept = name_for(counter);
    while (something_at(kept)) {
        if (++counter > 1000) throw CommandFailure("Failed to keep the unreadable settings file: too many kept copies");
        kept = name_for(counter);
    }
    // Held under the write lock, so no write of this program can take the name meanwhile.
    std::filesystem::rename(path, kept, error);
    if (error) throw CommandFailure("Failed to keep the unreadable settings file: " + error.message());
    remove_older_kept_copies(path);
    return kept.string();
}

// Why a settings file must not be read: it is another user's, or others may
// change it (a store planted in a folder that once let anyone in). Empty when
// it is this user's alone, or nothing is there.
std::string foreign_store(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    if (info.st_uid != ::geteuid()) return settings_file_reason(SettingsFileReason::belongs_to_another_user);
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return settings_file_reason(SettingsFileReason::others_can_change);
    return {};
}

// Why the configuration at `path` cannot be used (empty when it can), for a
// store the page cannot write and so cannot set aside itself: another user's
// file, one others may change, anything but a readable regular file, text that
// is not UTF-8, and anything but a JSON object.
std::string unusable_configuration(const std::filesystem::path& path) {
    if (auto foreign = foreign_store(path); !foreign.empty()) return foreign;
    auto file = platform::read_file_up_to(path, largest_store);
    if (file.problem == platform::BoundedFile::Problem::missing) return {};
    if (!file.ok()) return unreadable_reason(path, file);
    if (file.truncated) return too_large();
    if (!git::is_valid_utf8(file.bytes)) return settings_file_reason(SettingsFileReason::not_utf8);
    if (git::trim(file.bytes).empty()) return {};
    auto parsed = nlohmann::json::parse(file.bytes, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return settings_file_reason(SettingsFileReason::not_json_object);
    return {};
}

}  // namespace

std::optional<std::string> read_settings_file(std::string store_name) {
    auto path = settings_store_path(store_name);
    if (!is_page_writable_store(store_name)) {
        // Set aside here, so that nothing the page sends goes where it says.
        std::lock_guard lock(settings_write_lock);
        if (auto why = unusable_configuration(path); !why.empty()) {
            std::string kept = set_aside(path);
            throw CommandFailure("Failed to read settings file: " + failure_on(path, why) + "; it was set aside as " + kept);
        }
    } else if (auto foreign = foreign_store(path); !foreign.empty()) {
        // The page sets a store it cannot read aside itself.
        throw CommandFailure("Failed to read settings file: " + failure_on(path, foreign));
    }
    auto text = read_stored_text(path);
    if (!text) return std::nullopt;
    if (!git::is_valid_utf8(*text))
        throw CommandFailure("Failed to read settings file: " + settings_file_reason(SettingsFileReason::not_utf8));
    if (git::trim(*text).empty()) return std::nullopt;
    return text;
}

void write_settings_file(std::string store_name, std::string content, std::optional<std::string> replaces,
                         std::optional<std::int64_t> mirrored_at) {
    std::lock_guard lock(settings_write_lock);
    auto path = settings_store_path(store_name);
    require_page_writable(store_name);
    // The text is lost unless the page keeps it: the mark says so at the next start.
    auto lost = [&](std::string message) {
        note_unsaved_write(path, mirrored_at);
        return CommandFailure(std::move(message));
    };
    if (content.size() > largest_store)
        throw lost("Failed to write settings file: the settings are larger than " + size_in_words(largest_store));

    if (auto error = platform::create_private_folders(path.parent_path()))
        throw lost("Failed to create settings directory: " + failure_on(path.parent_path(), error.message()));
    platform::keep_folder_private(path.parent_path());

    if (replaces) {
        // Under the write lock: no other window's write lands between this look and the write.
        std::optional<std::string> current;
        try {
            current = read_stored_text(path);
        } catch (const CommandFailure&) {
            throw CommandFailure(std::string(settings_changed_meanwhile));
        }
        // Empty and blank both read as "nothing stored".
        auto stored = [](const std::optional<std::string>& text) { return text && !git::trim(*text).empty() ? *text : ""; };
        if (stored(current) != stored(replaces)) throw CommandFailure(std::string(settings_changed_meanwhile));
    }

    if (disk_is_simulated_full())
        throw lost("Failed to write settings file: " +
                   failure_on(path, std::make_error_code(std::errc::no_space_on_device).message()));

    // The settings may hold keys the credential store could not take: a new
    // file is readable by its owner alone, and an existing one loses any
    // permission for others.
    platform::ReplaceFileOptions options;
    options.temporary_prefix = store_name + ".";
    options.temporary_suffix = std::string(temporary_suffix);
    options.new_file_mode = 0600;
    options.clear_bits = 0077;
    auto result = platform::replace_file_contents(written_path(path), content, options);
    switch (result.stage) {
        case platform::ReplaceFileResult::Stage::done:
            note_saved_write(path);
            if (store_name == chosen_editor_store) note_editor_choice_written();
            return;
        case platform::ReplaceFileResult::Stage::write:
            throw lost("Failed to write settings file: " + failure_on(path, result.error.message()));
        case platform::ReplaceFileResult::Stage::finalize:
            throw lost("Failed to finalize settings file: " + failure_on(path, result.error.message()));
    }
}

std::optional<std::int64_t> take_unsaved_settings_write(std::string store_name) {
    std::lock_guard lock(settings_write_lock);
    return take_unsaved_write(settings_store_path(store_name));
}

void fail_settings_writes_while(std::filesystem::path flag) {
    std::lock_guard lock(settings_write_lock);
    full_disk_flag = std::move(flag);
}

std::string set_aside_settings_file(std::string store_name) {
    std::lock_guard lock(settings_write_lock);
    auto path = settings_store_path(store_name);
    require_page_writable(store_name);
    return set_aside(path);
}

void remove_stale_settings_temporaries() {
    std::filesystem::path folder;
    try {
        folder = platform::application_folder();
    } catch (const platform::KnownFolderError&) {
        return;
    }
    std::lock_guard lock(settings_write_lock);
    remove_temporaries_in(folder);
    // A linked store's writes leave theirs beside the file the link leads to.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        if (!entry.is_symlink(ignored) || entry.path().extension() != ".json") continue;
        if (!is_valid_store_name(entry.path().stem().string())) continue;
        auto target = written_path(entry.path());
        if (target.parent_path() != folder) remove_temporaries_in(target.parent_path());
    }
}

}  // namespace quorvane::commands
