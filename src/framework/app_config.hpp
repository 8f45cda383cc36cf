#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/access_control.hpp"
#include "framework/asset_protocol.hpp"
#include "framework/asset_table.hpp"
#include "framework/content_security_policy.hpp"

namespace quorvane::framework {

// The scheme and origin of the program's own pages. Chosen once and never
// changed: the web view's local storage belongs to this origin.
inline constexpr const char* app_scheme = "quorvane";
inline constexpr const char* app_origin = "quorvane://localhost";

struct WindowConfig {
    std::string label;
    std::string url = "index.html";  // relative to the program's origin
    std::string title;
    int width = 800;
    int height = 600;
    int min_width = 0;
    int min_height = 0;
    bool center = false;
};

struct PackageInfo {
    std::string product_name;
    std::string version;
    std::string identifier;
    std::string description;
    std::string package_name;
    std::string authors;
};

// Everything the framework reads at start-up; immutable once the application runs.
struct AppConfig {
    PackageInfo package;
    std::vector<WindowConfig> windows;
    ContentSecurityPolicy csp;
    std::vector<std::string> script_hashes;
    const AssetTable* assets = nullptr;
    AssetFilters asset_filters;
    AccessControl acl;
    nlohmann::ordered_json plugin_settings = nlohmann::ordered_json::object();
    std::vector<unsigned char> window_icon_rgba;  // 32 x 32 RGBA
    int window_icon_size = 32;
};

}  // namespace quorvane::framework
