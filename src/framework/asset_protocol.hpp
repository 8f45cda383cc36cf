#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/asset_table.hpp"
#include "framework/content_security_policy.hpp"

namespace quorvane::framework {

// Placeholders in page documents, each replaced by a fresh nonce per request.
inline constexpr std::string_view style_nonce_placeholder = "__QUORVANE_STYLE_NONCE__";
inline constexpr std::string_view script_nonce_placeholder = "__QUORVANE_SCRIPT_NONCE__";

struct AssetResponse {
    int status = 200;
    std::string content_type;
    std::vector<std::pair<std::string, std::string>> headers;  // includes Content-Type
    std::string body;
    std::string error;  // set when the request fails
};

// Assets the program adapts as it serves them: an asset's name and the function
// that turns its text into the text served.
using AssetFilters = std::vector<std::pair<std::string, std::function<std::string(std::string)>>>;

struct AssetServer {
    const AssetTable* table = nullptr;
    AssetFilters filters;
    ContentSecurityPolicy policy;
    std::vector<std::string> script_hashes;
    std::function<std::string()> make_nonce;  // a fresh random number as text

    // Serves the URL path (query already removed) of a request to the program's origin.
    AssetResponse serve(std::string_view url_path) const;
};

// "/a%20b/" -> "a b"; "" and "/" -> "index.html".
std::string asset_key_for_path(std::string_view url_path);
std::string content_type_for(std::string_view name, std::string_view content);
std::string random_nonce();

}  // namespace quorvane::framework
