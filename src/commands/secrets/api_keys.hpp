#pragma once
// The AI providers' API keys in the OS credential store: service "Quorvane",
// account = the provider id trimmed ("claude", "openai", "custom:<id>", ...).
// A key is never written to a file, a log or a message.
#include <cstddef>
#include <optional>
#include <string>

namespace quorvane::commands {

// The longest key that is stored: provider keys are a few hundred bytes.
inline constexpr std::size_t longest_api_key = 16 * 1024;

// Stores the key and reads it back. A key that is not stored as given (the
// keyring failed, did not answer in time, or gives back something else) leaves
// the entry as it was before the call: what is reported as failed is never kept.
// `host` is the address the key is for; the key is never sent to another host.
void set_api_key(std::string provider, std::string key, std::optional<std::string> host);
std::optional<std::string> get_api_key(std::string provider);
bool has_api_key(std::string provider);
void delete_api_key(std::string provider);

}  // namespace quorvane::commands
