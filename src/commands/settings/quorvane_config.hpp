#pragma once
// The repository's own review settings, ".quorvane.json" at its root:
// {"ignoreRules": [text], "defaultProfile": text or null, "defaultFocusAreas": [text]}.
// Keys this record does not know are kept when the file is rewritten.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::commands {

struct QuorvaneConfig {
    std::vector<std::string> ignore_rules;
    std::optional<std::string> default_profile;
    std::vector<std::string> default_focus_areas;
};

// Reads the record from a parsed value; absent keys take their defaults. Throws
// std::invalid_argument naming the key for a value of the wrong type.
QuorvaneConfig config_from_json(const nlohmann::ordered_json& value);

// The record's three keys, in this order.
nlohmann::ordered_json config_to_json(const QuorvaneConfig& config);

// Parses one JSON value (white space around it allowed); a key given twice in
// any object is an error. Throws std::invalid_argument with the parser's words.
nlohmann::ordered_json parse_strict_json(const std::string& text);

nlohmann::ordered_json read_quorvane_config(std::string repo_path);
void write_quorvane_config(std::string repo_path, nlohmann::ordered_json config);

}  // namespace quorvane::commands
