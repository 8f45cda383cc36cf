#pragma once
// How the host system spells file paths. On Windows "\" also separates folders,
// a leading "\" is rooted and "C:" names a drive; elsewhere "\" and ":" are
// ordinary characters of a file name ("a\b" and "c:x" are files like any other).
namespace quorvane::platform {

enum class PathStyle { posix, windows };

constexpr PathStyle host_path_style() {
#ifdef _WIN32
    return PathStyle::windows;
#else
    return PathStyle::posix;
#endif
}

}  // namespace quorvane::platform
