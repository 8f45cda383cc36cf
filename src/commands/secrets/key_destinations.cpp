/*
 * Ties API keys to the hosts they may go to. The secrets themselves live only in memory, filled
 * when a key is stored or handed out, while the file holds just account names and origins. A
 * request check looks for known secrets in the request's parts and compares the request's origin
 * with the one bound to the account; an account with no binding yet is bound to the first origin
 * its key goes to. Bindings are read from the file again for each check, so memory and file are
 * joined only at that moment.
 */
#include "commands/secrets/key_destinations.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "commands/command_failure.hpp"
#include "platform/bounded_file.hpp"
#include "platform/known_folders.hpp"
#include "platform/private_folder.hpp"
#include "platform/replace_file.hpp"

namespace quorvane::commands {
namespace {

constexpr std::uint64_t longest_destinations_file = 64 * 1024;
// Shorter texts are no keys worth looking for (and would match by chance).
constexpr std::size_t shortest_key = 8;

// Guards known_keys and also keeps each read, change and write of the file in one piece. The
// helpers that touch the file do not lock; they are called with the mutex held, and locking it
// again in them would deadlock.
std::mutex state_mutex;
std::map<std::string, std::vector<std::string>> known_keys;  // account -> its secret texts

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The texts of a stored secret that may travel in a request: the secret
// itself, or each value when it holds an object of header values.
std::vector<std::string> secret_texts(const std::string& key) {
    // Parsing without exceptions lets an ordinary key fail quietly and be taken whole. Text that
    // is valid JSON but no object, such as a key made of digits, is taken whole too. Of an object,
    // only direct text values of at least 8 bytes count; numbers and nested objects are passed
    // over.
    std::vector<std::string> texts;
    auto document = nlohmann::json::parse(key, nullptr, false);
    if (!document.is_discarded() && document.is_object()) {
        for (const auto& [name, value] : document.items())
            if (value.is_string() && value.get<std::string>().size() >= shortest_key) texts.push_back(value.get<std::string>());
    } else if (key.size() >= shortest_key) {
        texts.push_back(key);
    }
    return texts;
}

// The file, when it is this user's own and open to no one else; else nothing is bound.
nlohmann::json read_destinations() {
    const auto path = key_destinations_path();
    // O_NONBLOCK keeps a named pipe in this place from holding up the open, and O_NOFOLLOW makes
    // the open fail on a link.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nlohmann::json::object();
    struct stat info {};
    const bool looked = ::fstat(fd, &info) == 0;
    ::close(fd);
    // Any permission bit for group or others rules the file out: mode 0640 leaves 0040 after the
    // mask, mode 0600 leaves 0.
    if (!looked || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 0077) != 0)
        return nlohmann::json::object();
    auto read = platform::read_file_up_to(path, longest_destinations_file, false);
    if (!read.ok() || read.truncated) return nlohmann::json::object();
    auto document = nlohmann::json::parse(read.bytes, nullptr, false);
    return !document.is_discarded() && document.is_object() ? document : nlohmann::json::object();
}

void write_destinations(const nlohmann::json& destinations) {
    const auto path = key_destinations_path();
    if (platform::create_private_folders(path.parent_path())) return;
    platform::ReplaceFileOptions options;
    // The modes must fit the test in read_destinations, which would otherwise ignore the file on
    // the next read. Clearing 07177 from 0644 leaves 0600.
    options.new_file_mode = 0600;
    options.clear_bits = 07177;
    platform::replace_file_contents(path, destinations.dump(2) + "\n", options);
}

void bind(const std::string& account, const std::string& origin) {
    auto destinations = read_destinations();
    destinations[account] = origin;
    write_destinations(destinations);
}

// A plain substring search, so a key is also found behind a prefix such as "Bearer ".
bool carries(const std::string& text, const std::vector<std::string>& secrets) {
    return std::any_of(secrets.begin(), secrets.end(),
                       [&](const std::string& secret) { return text.find(secret) != std::string::npos; });
}

}  // namespace

std::filesystem::path key_destinations_path() { return platform::application_folder() / key_destinations_file_name; }

std::optional<std::string> address_origin(const std::string& url) {
    const auto scheme_end = url.find("://");
    if (scheme_end == std::string::npos) return std::nullopt;
    const std::string scheme = lower(url.substr(0, scheme_end));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    // The authority ends at the first slash, question mark, hash or backslash. Without one,
    // find_first_of gives npos and the oversized length is clamped by substr to the rest of the
    // text.
    std::string authority = url.substr(scheme_end + 3, url.find_first_of("/?#\\", scheme_end + 3) - (scheme_end + 3));
    // Cuts the user part at the last "@", so what remains is the host: "u@Host:443" under https
    // becomes "host" after the steps below.
    if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    authority = lower(authority);
    if (authority.empty()) return std::nullopt;
    // Only the port that belongs to the scheme is dropped, so both spellings of one origin compare
    // equal; ":80" under https stays.
    const std::string default_port = scheme == "https" ? ":443" : ":80";
    if (authority.ends_with(default_port)) authority.resize(authority.size() - default_port.size());
    return scheme + "://" + authority;
}

void note_stored_key(const std::string& account, const std::string& key, const std::optional<std::string>& host) {
    std::lock_guard lock(state_mutex);
    // Memory is updated before the file is tried, so the key is known for this run even if the
    // file step throws.
    known_keys[account] = secret_texts(key);
    try {
        auto destinations = read_destinations();
        std::optional<std::string> origin;
        if (host) origin = address_origin(*host);
        if (origin) destinations[account] = *origin;
        else destinations.erase(account);
        write_destinations(destinations);
    } catch (const std::exception&) {
    }
}

void note_handed_key(const std::string& account, const std::string& key) {
    std::lock_guard lock(state_mutex);
    // The file is left alone here, so handing out a key does not change its binding.
    known_keys[account] = secret_texts(key);
}

void forget_key(const std::string& account) {
    std::lock_guard lock(state_mutex);
    known_keys.erase(account);
    try {
        auto destinations = read_destinations();
        if (destinations.erase(account) > 0) write_destinations(destinations);
    } catch (const std::exception&) {
    }
}

void require_keys_sent_only_to_their_hosts(const std::string& url,
                                           const std::vector<std::pair<std::string, std::string>>& headers,
                                           const std::optional<std::string>& body) {
    std::lock_guard lock(state_mutex);
    // Without known keys there is nothing to look for, and the file need not be read.
    if (known_keys.empty()) return;
    const auto parsed = address_origin(url);
    if (!parsed) return;  // no request leaves for such an address
    const std::string& origin = *parsed;
    auto destinations = read_destinations();
    const auto bound_here = [&](const std::string& account) {
        auto bound = destinations.find(account);
        return bound != destinations.end() && bound->is_string() && bound->get<std::string>() == origin;
    };
    for (const auto& [account, secrets] : known_keys) {
        if (secrets.empty()) continue;
        bool carried = carries(url, secrets) || (body && carries(*body, secrets)) ||
                       std::any_of(headers.begin(), headers.end(),
                                   [&](const auto& header) { return carries(header.second, secrets); });
        if (!carried || bound_here(account)) continue;
        // The same key kept for another provider that belongs to this host lets it go here.
        const bool shared_with_this_host = std::any_of(known_keys.begin(), known_keys.end(), [&](const auto& other) {
            return other.first != account && other.second == secrets && bound_here(other.first);
        });
        if (shared_with_this_host) continue;
        auto bound = destinations.find(account);
        if (bound == destinations.end() || !bound->is_string()) {
            bind(account, origin);  // a key stored before hosts were kept: its first host keeps it
            // The local copy has to follow the file: a later account in this loop with the same
            // key then finds this binding and passes as shared, without being bound itself.
            destinations[account] = origin;
            continue;
        }
        throw CommandFailure("The API key of '" + account + "' was stored for " + bound->get<std::string>() +
                             " and is not sent to " + origin + "; enter the key again to use it there");
    }
}

}  // namespace quorvane::commands
