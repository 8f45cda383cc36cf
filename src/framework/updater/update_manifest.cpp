/*
 * Turns an update manifest into an offer for one platform, and provides the two helpers that tie a
 * signature's trusted comment to that offer. read_update_manifest gives an offer only when it has
 * a valid version, an https address and a signature, so callers need not test those again. The
 * comment check takes the offer's version and the name file_name_of_url draws from its address.
 */
#include "framework/updater/update_manifest.hpp"

#include "framework/updater/semver.hpp"

namespace quorvane::framework::updater {
namespace {

// A missing field and one that is not a string both read as empty, so a number in "version" is
// reported like an absent version.
std::string text_field(const nlohmann::ordered_json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool is_https(std::string_view url) {
    return url.size() > 8 && (url.substr(0, 8) == "https://" || url.substr(0, 8) == "HTTPS://");
}

}  // namespace

std::optional<ReleaseOffer> read_update_manifest(std::string_view body, std::string_view platform,
                                                 std::string& error) {
    // With exceptions switched off, broken JSON comes back as a discarded value, tested on the
    // next line.
    auto manifest = nlohmann::ordered_json::parse(body, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) {
        error = "The update manifest is not a JSON object";
        return std::nullopt;
    }
    ReleaseOffer offer;
    offer.version = text_field(manifest, "version");
    // One leading "v" is dropped, so "v1.2.3" is kept as "1.2.3", and it is this form that the
    // trusted comment has to name.
    if (!offer.version.empty() && (offer.version[0] == 'v' || offer.version[0] == 'V')) offer.version.erase(0, 1);
    if (!parse_semver(offer.version)) {
        error = "The update manifest has no valid version";
        return std::nullopt;
    }
    offer.notes = text_field(manifest, "notes");
    offer.pub_date = text_field(manifest, "pub_date");
    // A manifest without "platforms" carries the address and signature at its top level. Once
    // "platforms" is present there is no falling back to the top level.
    const nlohmann::ordered_json* entry = &manifest;
    if (auto platforms = manifest.find("platforms"); platforms != manifest.end()) {
        if (!platforms->is_object() || !platforms->contains(std::string(platform)) ||
            !(*platforms)[std::string(platform)].is_object()) {
            error = "The update manifest has no release for " + std::string(platform);
            return std::nullopt;
        }
        entry = &(*platforms)[std::string(platform)];
    }
    offer.url = text_field(*entry, "url");
    offer.signature = text_field(*entry, "signature");
    if (offer.url.empty() || offer.signature.empty()) {
        error = "The update manifest has no release for " + std::string(platform);
        return std::nullopt;
    }
    if (!is_https(offer.url)) {
        error = "The update package's address is not https";
        return std::nullopt;
    }
    // `entry` points into the manifest, so the move must stay after the last read through it.
    offer.raw = std::move(manifest);
    return offer;
}

// Tokens are split at spaces and tabs, in whatever order they come, and others are passed over:
// "timestamp:1 file:b.bin version:1.2.0" names version 1.2.0 and file b.bin.
bool trusted_comment_names(std::string_view comment, std::string_view version, std::string_view file_name) {
    bool version_named = false, file_named = false;
    while (!comment.empty()) {
        size_t start = comment.find_first_not_of(" \t");
        if (start == std::string_view::npos) break;
        comment.remove_prefix(start);
        size_t end = comment.find_first_of(" \t");
        std::string_view token = comment.substr(0, end);
        if (token.starts_with("version:")) version_named = version_named || token.substr(8) == version;
        if (token.starts_with("file:")) file_named = file_named || token.substr(5) == file_name;
        if (end == std::string_view::npos) break;
        comment.remove_prefix(end);
    }
    return version_named && file_named && !file_name.empty();
}

std::string file_name_of_url(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    size_t scheme = url.find("://");
    if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
    size_t slash = url.rfind('/');
    if (slash == std::string_view::npos) return {};
    return std::string(url.substr(slash + 1));
}

}  // namespace quorvane::framework::updater
