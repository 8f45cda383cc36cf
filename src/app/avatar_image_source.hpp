#pragma once
// The one outside place the page's images may come from: the origin of the
// avatar service the user set, as a source of the image policy.
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app {

// "https://host" (with ":port" when it is not 443) of an https address whose
// host is a plain DNS name or IPv4 address; nothing for an empty address, any
// other scheme, user information, or a host or port that is not plain, so the
// setting can never add anything else to the policy.
std::optional<std::string> avatar_image_source(std::string_view service_address);

}  // namespace quorvane::app
