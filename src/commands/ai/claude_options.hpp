#pragma once
// Reading the fields of an `options` record strictly: absent and null alike,
// a wrong type refused with the dispatcher's own wording.
#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/ai/claude_commands.hpp"
#include "commands/command_failure.hpp"

namespace quorvane::commands::claude_options {

[[noreturn]] inline void refuse(const char* command, const std::string& reason) {
    throw CommandFailure(fmt::format("invalid args `options` for command `{}`: {}", command, reason));
}

// Whether a result of the Claude Code program reports a failure: it says
// "is_error", or its subtype is one of the "error_..." kinds (a run cut off at
// its turn limit or its budget says "is_error": false).
inline bool claude_result_failed(const AiJson& result) {
    if (!result.is_object()) return false;
    if (result.contains("is_error") && result["is_error"].is_boolean() && result["is_error"].get<bool>()) return true;
    return result.contains("subtype") && result["subtype"].is_string() &&
           result["subtype"].get<std::string>().starts_with("error");
}

inline const AiJson* field(const AiJson& options, const char* command, const char* key) {
    if (!options.is_object()) refuse(command, "invalid type, expected a map");
    auto found = options.find(key);
    if (found == options.end() || found->is_null()) return nullptr;
    return &*found;
}

inline std::optional<std::string> text(const AiJson& options, const char* command, const char* key) {
    const AiJson* value = field(options, command, key);
    if (!value) return std::nullopt;
    if (!value->is_string()) refuse(command, fmt::format("`{}` must be a string", key));
    return value->get<std::string>();
}

inline std::string required_text(const AiJson& options, const char* command, const char* key) {
    auto value = text(options, command, key);
    if (!value) refuse(command, fmt::format("missing field `{}`", key));
    return *value;
}

inline std::optional<std::uint64_t> count(const AiJson& options, const char* command, const char* key) {
    const AiJson* value = field(options, command, key);
    if (!value) return std::nullopt;
    if (!value->is_number_unsigned() && !(value->is_number_integer() && value->get<std::int64_t>() >= 0))
        refuse(command, fmt::format("`{}` must be an unsigned integer", key));
    return value->get<std::uint64_t>();
}

inline std::optional<bool> flag(const AiJson& options, const char* command, const char* key) {
    const AiJson* value = field(options, command, key);
    if (!value) return std::nullopt;
    if (!value->is_boolean()) refuse(command, fmt::format("`{}` must be a boolean", key));
    return value->get<bool>();
}

// A list of texts; each must be free of NUL bytes.
inline std::vector<std::string> texts(const AiJson& options, const char* command, const char* key) {
    const AiJson* value = field(options, command, key);
    std::vector<std::string> out;
    if (!value) return out;
    if (!value->is_array()) refuse(command, fmt::format("`{}` must be a list of strings", key));
    for (const auto& item : *value) {
        if (!item.is_string()) refuse(command, fmt::format("`{}` must be a list of strings", key));
        std::string text = item.get<std::string>();
        if (text.find('\0') != std::string::npos) refuse(command, fmt::format("`{}` must not hold NUL", key));
        out.push_back(std::move(text));
    }
    return out;
}

// The standard input: the system prompt, a separator and the prompt.
inline std::string stdin_text(const std::optional<std::string>& system_prompt, const std::string& prompt) {
    return system_prompt ? *system_prompt + "\n\n---\n\n" + prompt : prompt;
}

}  // namespace quorvane::commands::claude_options
