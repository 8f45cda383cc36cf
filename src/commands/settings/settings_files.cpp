#include "commands/settings/settings_files.hpp"

#include <ctime>
#include <mutex>
#include <system_error>

#include "commands/command_failure.hpp"
#include "git/text.hpp"
#include "platform/file_status.hpp"
#include "platform/known_folders.hpp"
#include "platform/replace_file.hpp"
#include "platform/whole_file.hpp"

namespace quorvane::commands {

namespace {

constexpr std::size_t longest_store_name = 64;

// Every write of every store, one at a time.
std::mutex settings_write_lock;

std::string read_whole_file(const std::filesystem::path& path) {
    auto file = platform::read_whole_file(path);
    if (!file.ok()) throw CommandFailure("Failed to read settings file: " + file.error.message());
    return std::move(file.bytes);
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

}  // namespace

bool is_valid_store_name(std::string_view store_name) {
    if (store_name.empty() || store_name.size() > longest_store_name) return false;
    for (char c : store_name) {
        bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!allowed) return false;
    }
    return true;
}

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

std::optional<std::string> read_settings_file(std::string store_name) {
    auto path = settings_store_path(store_name);
    if (!platform::path_exists(path.string())) return std::nullopt;
    std::string text = read_whole_file(path);
    if (!git::is_valid_utf8(text)) throw CommandFailure("Failed to read settings file: the file is not valid UTF-8");
    if (git::trim(text).empty()) return std::nullopt;
    return text;
}

void write_settings_file(std::string store_name, std::string content) {
    std::lock_guard lock(settings_write_lock);
    auto path = settings_store_path(store_name);

    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) throw CommandFailure("Failed to create settings directory: " + error.message());

    // The settings may hold keys the credential store could not take: a new
    // file is readable by its owner alone, and an existing one loses any
    // permission for others.
    platform::ReplaceFileOptions options;
    options.temporary_prefix = store_name + ".";
    options.temporary_suffix = ".json.tmp";
    options.new_file_mode = 0600;
    options.clear_bits = 0077;
    auto result = platform::replace_file_contents(path, content, options);
    switch (result.stage) {
        case platform::ReplaceFileResult::Stage::done:
            return;
        case platform::ReplaceFileResult::Stage::write:
            throw CommandFailure("Failed to write settings file: " + result.error.message());
        case platform::ReplaceFileResult::Stage::finalize:
            throw CommandFailure("Failed to finalize settings file: " + result.error.message());
    }
}

std::string set_aside_settings_file(std::string store_name) {
    std::lock_guard lock(settings_write_lock);
    auto path = settings_store_path(store_name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw CommandFailure("Failed to keep the unreadable settings file: there is no such file");

    const std::string base = path.string() + ".unreadable-" + utc_stamp();
    std::filesystem::path kept = base;
    for (int counter = 2; std::filesystem::exists(kept, error) || error; ++counter) {
        if (error) throw CommandFailure("Failed to keep the unreadable settings file: " + error.message());
        if (counter > 1000) throw CommandFailure("Failed to keep the unreadable settings file: too many kept copies");
        kept = base + "-" + std::to_string(counter);
    }
    // Held under the write lock, so no write of this program can take the name meanwhile.
    std::filesystem::rename(path, kept, error);
    if (error) throw CommandFailure("Failed to keep the unreadable settings file: " + error.message());
    return kept.string();
}

}  // namespace quorvane::commands
