#pragma once
// The avatar service address as the page's settings store last saved it, read
// by the back-end at start for the page's image policy.
#include <string>
#include <string_view>

namespace quorvane::commands {

// The setting's default, the same as the page's.
inline constexpr std::string_view default_avatar_service = "https://www.gravatar.com/";

// "avatarServiceUrl" of the settings document's state; the default when the
// document has no such text (a new user, an older document, a value of
// another type, a document that is not JSON).
std::string avatar_service_in_settings(std::string_view settings_document);

// The address in the settings store's file; the default when there is no file
// or it cannot be read (the page reports such a file itself).
std::string stored_avatar_service();

}  // namespace quorvane::commands
