#include "commands/settings/settings_files.hpp"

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

    // The settings may hold keys not yet moved to the credential store: a new
    // file is readable by its owner alone; an existing one keeps its mode.
    platform::ReplaceFileOptions options;
    options.temporary_prefix = store_name + ".";
    options.temporary_suffix = ".json.tmp";
    options.new_file_mode = 0600;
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

}  // namespace quorvane::commands
