/*
 * Sends one HTTP request to an AI provider and turns the outcome into a reply or a CommandFailure.
 * Method, headers, time-out and key destinations are checked before the request is registered and
 * sent. Registration ties the page's id to a cancel signal that the request carries, which is how
 * a cancel from another call reaches it while this one waits.
 */
#include "commands/ai/provider_http.hpp"

#include <fmt/format.h>

#include <cmath>

#include "commands/ai/cancel_registry.hpp"
#include "commands/command_failure.hpp"
#include "commands/secrets/key_destinations.hpp"
#include "git/text.hpp"
#include "platform/http_client.hpp"

namespace quorvane::commands {
namespace {

using Json = nlohmann::ordered_json;

// Separate from the registry of Claude runs, so an id cancelled here cannot end one of those.
CancelRegistry& requests() {
    static CancelRegistry* registry = new CancelRegistry;  // outlives detached tasks
    return *registry;
}

// Allows visible ASCII except the colon, which ends a name on the wire: "X-Key" passes, "X Key"
// does not. The unsigned type makes bytes above 127 compare as large values instead of negative
// ones.
bool valid_header_name(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c <= 32 || c >= 127 || c == ':') return false;
    return true;
}

// An address as a message may show it: without its query, fragment and user
// information, where keys are often passed.
std::string url_for_message(const std::string& url) {
    std::string shown = url.substr(0, url.find_first_of("?#"));
    const auto scheme = shown.find("://");
    const auto authority = scheme == std::string::npos ? 0 : scheme + 3;
    const auto at = shown.find('@', authority);
    // An '@' after the first slash belongs to the path and stays. With no slash, find gives npos,
    // which is larger than any position, so the '@' still counts.
    if (at != std::string::npos && at < shown.find('/', authority)) shown.erase(authority, at + 1 - authority);
    return shown;
}

}  // namespace

ProviderHttpReply provider_http_request(std::string url, std::string method, Json headers, std::optional<std::string> body,
                           std::optional<double> timeout_ms, std::optional<std::string> request_id) {
    // Model lists read with GET, chat requests POST, and a raw custom endpoint may take PUT; nothing else.
    if (method != "GET" && method != "POST" && method != "PUT") throw CommandFailure("Unsupported method: " + method);
    platform::HttpRequest request;
    request.url = url;
    request.method = method;
    request.body = std::move(body);
    if (!headers.is_object()) throw CommandFailure("Request headers must be an object of texts");
    // The explicit length 3 keeps the NUL in the searched set; a plain literal would end before
    // it.
    for (auto& [name, value] : headers.items()) {
        // A line break in a header would smuggle another header or request.
        if (!value.is_string() || !valid_header_name(name) ||
            value.get<std::string>().find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
            throw CommandFailure("Invalid request header: " + name);
        request.headers.emplace_back(name, value.get<std::string>());
    }
    if (timeout_ms) {
        if (!std::isfinite(*timeout_ms) || *timeout_ms < 0) throw CommandFailure("Invalid time-out");
        // The cap keeps the conversion within the range of long long. Fractions are cut off, so
        // 0.4 becomes 0 and is then raised to 1 ms: a given time-out is never passed on as zero.
        request.timeout = std::chrono::milliseconds(static_cast<long long>(std::min(*timeout_ms, 1e12)));
        if (request.timeout->count() == 0) request.timeout = std::chrono::milliseconds(1);
    }
    // Runs on the final address, headers and body, before anything is sent.
    require_keys_sent_only_to_their_hosts(request.url, request.headers, request.body);
    CancelRegistry::Entry registration(&requests(), request_id);
    request.cancel = registration.signal();

    auto outcome = platform::send_http_request(request);
    using Kind = platform::HttpOutcome::Kind;
    // Every kind but response throws, so outcome.response is read only when there is one.
    switch (outcome.kind) {
        case Kind::timed_out: throw CommandFailure("Request timed out");
        case Kind::cancelled: throw CommandFailure("Request cancelled");
        case Kind::refused_plain_http:
            throw CommandFailure("Plain http is only allowed to loopback and private addresses");
        case Kind::invalid_url: throw CommandFailure("Invalid URL: " + url_for_message(url));
        case Kind::too_large:
            throw CommandFailure(fmt::format("The provider's answer is larger than {} MiB and was not read",
                                             request.max_body_bytes / (1024 * 1024)));
        case Kind::network_error: throw CommandFailure("Network error: " + outcome.reason);
        case Kind::response: break;
    }
    ProviderHttpReply reply{outcome.response.status, Json::object(), git::decode_utf8_lossy(outcome.response.body)};
    // Decoded because nlohmann's dump throws on invalid UTF-8 by default. If a name occurs twice,
    // the later value replaces the earlier.
    for (const auto& [name, value] : outcome.response.headers) reply.headers[name] = git::decode_utf8_lossy(value);
    return reply;
}

void cancel_provider_http_request(std::string request_id) { requests().cancel(request_id); }

}  // namespace quorvane::commands
