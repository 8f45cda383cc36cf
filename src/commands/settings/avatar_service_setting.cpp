/*
 * Takes the avatar address out of the saved settings document, step by step, and gives the default
 * at the first step that finds nothing usable. stored_avatar_service adds the file read and turns
 * exceptions into the default as well.
 */
#include "commands/settings/avatar_service_setting.hpp"

#include <exception>

#include <nlohmann/json.hpp>

#include "commands/settings/settings_files.hpp"

namespace quorvane::commands {
std::string avatar_service_in_settings(std::string_view settings_document) {
    auto document = nlohmann::json::parse(settings_document, nullptr, false);
    // Invalid JSON yields a discarded value, which is no object, so one test covers both cases.
    if (!document.is_object()) return std::string(default_avatar_service);
    auto state = document.find("state");
    if (state == document.end() || !state->is_object()) return std::string(default_avatar_service);
    auto address = state->find("avatarServiceUrl");
    if (address == state->end() || !address->is_string()) return std::string(default_avatar_service);
    return address->get<std::string>();
}

std::string stored_avatar_service() {
    try {
        auto text = read_settings_file(page_settings_store);
        return text ? avatar_service_in_settings(*text) : std::string(default_avatar_service);
    } catch (const std::exception&) {
        return std::string(default_avatar_service);
    }
}

}  // namespace quorvane::commands
