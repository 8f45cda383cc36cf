#pragma once
// One GET over HTTPS only, for the updater: the peer and host verified against the
// system store or the file named by QUORVANE_CA_BUNDLE, redirects followed only to
// https, the body kept in memory or written to a file, up to a limit.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quorvane::framework::updater {

struct FetchProgress {
    std::function<void(std::optional<std::uint64_t> total)> started;
    std::function<void(std::uint64_t chunk)> chunk;
};

struct FetchResult {
    bool ok = false;
    std::string body;
    std::string error;
};

FetchResult fetch_https(const std::string& url, std::uint64_t max_bytes, const FetchProgress& progress = {});

// The same GET with the body written to the file open as `fd` as it arrives, so
// no more than one piece is ever held; `body` of the result stays empty.
FetchResult fetch_https_to_file(const std::string& url, std::uint64_t max_bytes, int fd, const FetchProgress& progress = {});

}  // namespace quorvane::framework::updater
