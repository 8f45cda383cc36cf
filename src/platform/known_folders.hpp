#pragma once
// The per-user folders the program keeps its files in. Resolved anew on every
// call: nothing is cached.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace quorvane::platform {

// The application identifier, also the name of the program's folder.
inline constexpr const char* application_identifier = "com.quorvane.app";

// Thrown when a known folder cannot be obtained; what() is the reason.
class KnownFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user's roaming application data: $XDG_CONFIG_HOME when it is an absolute
// path, else the home folder's ".config".
std::filesystem::path roaming_app_data();

// roaming_app_data() joined with the application identifier.
std::filesystem::path application_folder();

// The user's session folder for sockets and locks ($XDG_RUNTIME_DIR), when it is
// an absolute path to a folder of this user that nobody else can enter; else empty.
std::filesystem::path user_runtime_folder();

// $XDG_CACHE_HOME when it is an absolute path, else the home folder's ".cache",
// joined with the application identifier.
std::filesystem::path application_cache_folder();

}  // namespace quorvane::platform
