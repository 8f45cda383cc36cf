/*
 * Reads and writes a repository's configuration file through one typed record, so both directions
 * apply the same rules. Bytes pass a link and size check, a UTF-8 check and a parse that refuses
 * repeated keys before they become a record. Reading returns just the record's three keys; writing
 * puts the new record first and adds the other keys the file already holds. The inner helpers
 * report bad content as std::invalid_argument, which the two commands turn into a CommandFailure
 * with their own wording.
 */
#include "commands/settings/quorvane_config.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "commands/command_failure.hpp"
#include "commands/path_arguments.hpp"
#include "git/text.hpp"
#include "git/working_file.hpp"
#include "platform/bounded_file.hpp"
#include "platform/replace_file.hpp"

namespace quorvane::commands {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* file_name = ".quorvane.json";
constexpr std::uint64_t longest_config = 1024 * 1024;

// The file itself, never what a link in its place points at: a link could lead to
// any file of the user's, whose keys a later write would copy into the repository.
std::optional<std::string> read_config_bytes(const fs::path& path, const char* failure) {
    auto read = platform::read_file_up_to(path, longest_config, false);
    // Only a missing file gives an empty result, which the writer takes as leave to create one.
    // Other problems must throw, or a write would replace content it had not seen.
    if (read.problem == platform::BoundedFile::Problem::missing) return std::nullopt;
    if (read.problem == platform::BoundedFile::Problem::link)
        throw CommandFailure(fmt::format("{}: it is a symbolic link, which is not followed", failure));
    if (!read.ok()) throw CommandFailure(fmt::format("{}: {}", failure, read.message));
    // A cut document must not go further: the keys past the limit would be lost on the next write.
    if (read.truncated) throw CommandFailure(fmt::format("{}: the file is larger than 1 MB", failure));
    return std::move(read.bytes);
}

std::vector<std::string> text_list(const Json& object, const char* key) {
    auto found = object.find(key);
    // An absent key means an empty list, but an explicit null is refused, unlike for
    // defaultProfile.
    if (found == object.end()) return {};
    if (!found->is_array()) throw std::invalid_argument(fmt::format("`{}` must be a list of texts", key));
    std::vector<std::string> texts;
    for (const auto& item : *found) {
        if (!item.is_string()) throw std::invalid_argument(fmt::format("`{}` must be a list of texts", key));
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string without_exception_tag(std::string message) {
    if (auto close = message.find("] "); message.starts_with("[json.exception") && close != std::string::npos)
        message.erase(0, close + 2);
    return message;
}

fs::path config_path(const std::string& repo_path) {
    require_no_nul(repo_path);
    return fs::path(repo_path) / file_name;
}

}  // namespace

// Keys it does not know are passed over without an error, so it can also check a file that holds
// keys of other tools.
QuorvaneConfig config_from_json(const Json& value) {
    if (!value.is_object()) throw std::invalid_argument("the configuration must be a JSON object");
    QuorvaneConfig config;
    config.ignore_rules = text_list(value, "ignoreRules");
    if (auto found = value.find("defaultProfile"); found != value.end() && !found->is_null()) {
        if (!found->is_string()) throw std::invalid_argument("`defaultProfile` must be a text or null");
        config.default_profile = found->get<std::string>();
    }
    config.default_focus_areas = text_list(value, "defaultFocusAreas");
    return config;
}

// All three keys are written even when empty, with null for no profile, and the ordered JSON type
// keeps them in this order.
Json config_to_json(const QuorvaneConfig& config) {
    Json out = Json::object();
    out["ignoreRules"] = config.ignore_rules;
    out["defaultProfile"] = config.default_profile ? Json(*config.default_profile) : Json(nullptr);
    out["defaultFocusAreas"] = config.default_focus_areas;
    return out;
}

Json parse_strict_json(const std::string& text) {
    // A type of its own, not derived from an exception class, so it reaches its own handler below
    // and the key's name can be put in the message.
    struct DuplicateKey {
        std::string key;
    };
    // One set of names for each object still open, the innermost last. The same name at different
    // depths is therefore allowed: {"a":{"a":1}} passes, while {"a":1,"a":2} throws at the second
    // "a". Arrays need no set, as keys occur only in objects.
    std::vector<std::set<std::string>> open_objects;
    Json::parser_callback_t check = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start: open_objects.emplace_back(); break;
            case Json::parse_event_t::object_end: open_objects.pop_back(); break;
            case Json::parse_event_t::key:
                if (!open_objects.back().insert(parsed.get<std::string>()).second)
                    throw DuplicateKey{parsed.get<std::string>()};
                break;
            default: break;
        }
        // Returning false would make the parser drop the value.
        return true;
    };
    try {
        return Json::parse(text, check);
    } catch (const DuplicateKey& duplicate) {
        throw std::invalid_argument(fmt::format("the key \"{}\" is given twice", duplicate.key));
    } catch (const Json::exception& error) {
        throw std::invalid_argument(without_exception_tag(error.what()));
    }
}

Json read_quorvane_config(std::string repo_path) {
    const fs::path path = config_path(repo_path);
    auto bytes = read_config_bytes(path, "Failed to read .quorvane.json");
    // A repository without the file gives JSON null, not an empty configuration, so the caller can
    // tell the two apart.
    if (!bytes) return nullptr;
    if (!git::is_valid_utf8(*bytes))
        throw CommandFailure("Failed to read .quorvane.json: stream did not contain valid UTF-8");
    try {
        // Going through the record fills in absent keys and leaves out unknown ones, so the caller
        // gets a fixed shape.
        return config_to_json(config_from_json(parse_strict_json(*bytes)));
    } catch (const std::invalid_argument& bad) {
        throw CommandFailure(std::string("Failed to parse .quorvane.json: ") + bad.what());
    }
}

void write_quorvane_config(std::string repo_path, Json config) {
    const fs::path path = config_path(repo_path);
    QuorvaneConfig record;
    // The new configuration is checked before the file is looked at, so a bad argument fails
    // without any file access.
    try {
        record = config_from_json(config);
    } catch (const std::invalid_argument& bad) {
        throw CommandFailure(
            fmt::format("invalid args `config` for command `write_quorvane_config`: {}", bad.what()));
    }

    // Keys written by someone else (a newer version, a teammate's tool) survive;
    // a file that cannot be read is left alone rather than overwritten.
    Json document = config_to_json(record);
    if (auto bytes = read_config_bytes(path, "Failed to write .quorvane.json")) {
        Json existing;
        try {
            if (!git::is_valid_utf8(*bytes)) throw std::invalid_argument("stream did not contain valid UTF-8");
            existing = parse_strict_json(*bytes);
            // Called only for its exceptions; the result is dropped. A file whose known keys have
            // the wrong type is refused here instead of being overwritten.
            config_from_json(existing);
        } catch (const std::invalid_argument& bad) {
            throw CommandFailure(std::string("Failed to parse .quorvane.json: ") + bad.what());
        }
        // The new record wins for its own keys, and the others follow after them. A file with "x"
        // and old ignoreRules keeps "x" and gets the new rules.
        for (auto& [key, value] : existing.items())
            if (!document.contains(key)) document[key] = value;
    }

    platform::ReplaceFileOptions options;
    options.temporary_prefix = std::string(file_name) + ".";
    // Applies to a newly created file: others may read it, and only the owner may write.
    options.new_file_mode = 0644;
    auto written = platform::replace_file_contents(path, document.dump(2), options);
    if (!written.ok()) throw CommandFailure("Failed to write .quorvane.json: " + written.error.message());
}

}  // namespace quorvane::commands
