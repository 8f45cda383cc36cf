#pragma once
// Whether an address names one of the program's own pages. The address is
// parsed, and its scheme, host, user information and port are compared exactly:
// "quorvane://localhost@127.0.0.1:8080/" begins with the origin's text and is
// another host.
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::framework {

// True for an absolute address on the program's origin (scheme "quorvane",
// host "localhost", no user information, no port).
bool is_app_address(std::string_view address);

// The address a window is opened at: a relative one (a path such as
// "index.html?x=1") is taken below the origin; an absolute one only when it is
// on the origin; anything else is nothing.
std::optional<std::string> app_window_address(std::string_view address);

}  // namespace quorvane::framework
