#pragma once
// Where each stored API key may be sent: the host it was stored for. The
// back-end remembers the keys it stored or handed to the page in this run, and
// refuses a provider request that carries one of them (in its address, a
// header or its body) to any other host, so that configuration changed behind
// the user's back cannot send a key elsewhere. The hosts are kept in a file of
// the back-end's own in the application folder, which no page command writes.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::commands {

inline constexpr const char* key_destinations_file_name = ".api-key-hosts.json";

std::filesystem::path key_destinations_path();

// "scheme://host[:port]" of an address, lower-case, without a default port;
// nothing when it is not an http or https address.
std::optional<std::string> address_origin(const std::string& url);

// The key of `account` was stored for the host of `host` (any address on it);
// without a host, the first request that carries it decides.
void note_stored_key(const std::string& account, const std::string& key, const std::optional<std::string>& host);

// The key of `account` is known to the page.
void note_handed_key(const std::string& account, const std::string& key);

void forget_key(const std::string& account);

// Throws CommandFailure when the request carries a known key to a host other
// than the one it was stored for.
void require_keys_sent_only_to_their_hosts(const std::string& url,
                                           const std::vector<std::pair<std::string, std::string>>& headers,
                                           const std::optional<std::string>& body);

}  // namespace quorvane::commands
