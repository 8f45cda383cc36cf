#pragma once
// The update endpoint's manifest: the offered version and, for this platform,
// the release package's address and minisign signature.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::framework::updater {

inline constexpr std::string_view this_platform = "linux-x86_64";

struct ReleaseOffer {
    std::string version;
    std::string notes;
    std::string pub_date;
    std::string url;
    std::string signature;
    nlohmann::ordered_json raw;
};

// The offer for `platform`, or none with `error` set: the manifest is not JSON,
// lacks a semantic `version`, has no entry for the platform, or the entry's
// `url` is not https.
std::optional<ReleaseOffer> read_update_manifest(std::string_view body, std::string_view platform,
                                                 std::string& error);

// The signature's trusted comment must name the offered version ("version:X")
// and the package's file name ("file:NAME"), so a signature of another release
// cannot be replayed under this one.
bool trusted_comment_names(std::string_view comment, std::string_view version, std::string_view file_name);

// The last segment of an address's path ("https://h/a/b.bin?x" → "b.bin").
std::string file_name_of_url(std::string_view url);

}  // namespace quorvane::framework::updater
