/*
 * Resolves a program name by testing candidate paths with stat and access: the given path alone
 * when the name holds a slash, otherwise one candidate per absolute folder.
 */
#include "platform/process_path_lookup.hpp"

#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::platform {
namespace {

bool is_executable_file(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    // A folder usually carries the execute bit too, so access alone would accept it.
    return S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> find_executable_in_path(std::string_view name, std::string_view path_value) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string_view::npos) {
        std::string path(name);
        if (is_executable_file(path)) return path;
        return std::nullopt;
    }
    std::size_t start = 0;
    // For "/usr/bin:bin:/bin" the passes test /usr/bin, skip the relative bin, then test /bin. The
    // last pass sets start to size + 1, which ends the loop.
    while (start <= path_value.size()) {
        std::size_t end = path_value.find(':', start);
        if (end == std::string_view::npos) end = path_value.size();
        std::string_view folder = path_value.substr(start, end - start);
        if (!folder.empty() && folder.front() == '/') {
            std::string candidate = std::string(folder) + "/" + std::string(name);
            if (is_executable_file(candidate)) return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace quorvane::platform
