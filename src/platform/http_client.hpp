#pragma once
// One HTTP request over libcurl for the page's AI provider clients.
// HTTPS anywhere, with the peer and host verified against the system store (or
// the file named by QUORVANE_CA_BUNDLE); plain http only to loopback and private
// addresses, checked after resolving the host and before any connection, and
// then connected to the checked address only. Redirects are not followed.
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cancel_signal.hpp"

namespace quorvane::platform {

struct HttpRequest {
    std::string url;
    std::string method;  // "GET", "POST" or "PUT" (the command refuses any other)
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;
    std::optional<std::chrono::milliseconds> timeout;
    std::shared_ptr<CancelSignal> cancel;
    // The answer's body is read up to this size; a longer one ends the request.
    std::size_t max_body_bytes = 32u * 1024u * 1024u;
};

struct HttpResponse {
    long status = 0;
    // Lower-case names; repeated headers joined with ", ".
    std::map<std::string, std::string> headers;
    std::string body;  // raw bytes
};

struct HttpOutcome {
    enum class Kind { response, timed_out, cancelled, refused_plain_http, invalid_url, network_error, too_large };
    Kind kind = Kind::response;
    HttpResponse response;
    std::string reason;  // libcurl's text for a network error
};

HttpOutcome send_http_request(const HttpRequest& request);

// Whether an address (text form, IPv4 or IPv6) is loopback or private:
// 127/8, ::1, 10/8, 172.16/12, 192.168/16, 169.254/16, fc00::/7, fe80::/10.
bool is_local_or_private_address(const std::string& address);

}  // namespace quorvane::platform
