#pragma once
// The AI providers' API keys in the OS credential store: service "Quorvane",
// account = the provider id trimmed ("claude", "openai", "custom:<id>", ...).
// A key is never written to a file, a log or a message.
#include <optional>
#include <string>

namespace quorvane::commands {

void set_api_key(std::string provider, std::string key);
std::optional<std::string> get_api_key(std::string provider);
bool has_api_key(std::string provider);
void delete_api_key(std::string provider);

}  // namespace quorvane::commands
