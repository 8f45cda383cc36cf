#pragma once
// The page's AI provider requests, sent by the back-end over libcurl (so no
// cross-origin rule of the web view can refuse them). Every HTTP status is a
// reply {status, headers, body}; failures are "Request timed out", "Request
// cancelled", "Plain http is only allowed to loopback and private addresses",
// "Invalid URL: <url>" and "Network error: <libcurl's text>".
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace quorvane::commands {

struct ProviderHttpReply {
    long status = 0;
    nlohmann::ordered_json headers;  // lower-case names to their values
    std::string body;
};

ProviderHttpReply provider_http_request(std::string url, std::string method, nlohmann::ordered_json headers,
                                             std::optional<std::string> body, std::optional<double> timeout_ms,
                                             std::optional<std::string> request_id);

// Ends the named request if it is running (it then fails with "Request cancelled").
void cancel_provider_http_request(std::string request_id);

}  // namespace quorvane::commands
