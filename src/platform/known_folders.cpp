/*
 * Finds the user's folders from the XDG variables, with defaults below the home folder. A variable
 * that is unset, empty or not an absolute path counts as not set. The folders are only named here,
 * not created. Without a known home the configuration and cache folders throw, while the runtime
 * folder has no default and comes back empty.
 */
#include "platform/known_folders.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace quorvane::platform {

namespace {

std::string absolute_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value && value[0] == '/') return value;
    return {};
}

std::string home_folder() {
    if (auto home = absolute_variable("HOME"); !home.empty()) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // A user without an entry gives 0 with a null result, so both are checked. The folder's text
    // lies in the local buffer and is copied into the returned string.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path roaming_app_data() {
    if (auto config = absolute_variable("XDG_CONFIG_HOME"); !config.empty()) return config;
    auto home = home_folder();
    if (home.empty()) throw KnownFolderError("the home folder is not known (HOME is not set)");
    return std::filesystem::path(home) / ".config";
}

std::filesystem::path application_folder() { return roaming_app_data() / application_identifier; }

std::filesystem::path user_runtime_folder() {
    auto runtime = absolute_variable("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime.empty() || ::stat(runtime.c_str(), &info) != 0) return {};
    // The folder must belong to the effective user and be closed to everyone else: mode 0700
    // passes, while 0750 leaves 0050 under the mask and is refused.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 0077) != 0) return {};
    return runtime;
}

std::filesystem::path application_cache_folder() {
    if (auto cache = absolute_variable("XDG_CACHE_HOME"); !cache.empty())
        return std::filesystem::path(cache) / application_identifier;
    auto home = home_folder();
    if (home.empty()) throw KnownFolderError("the home folder is not known (HOME is not set)");
    return std::filesystem::path(home) / ".cache" / application_identifier;
}

}  // namespace quorvane::platform
