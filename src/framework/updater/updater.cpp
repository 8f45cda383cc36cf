/*
 * Runs an update in steps tied together by a numeric handle. check fetches the manifest and files
 * a newer offer under a new handle, download fetches and verifies that offer's package, and
 * install puts the verified package in place of the program. The mutex guards the table of
 * releases and the handle counter; it is held for short lookups and changes, not during transfers
 * or the replacing of the program.
 */
#include "framework/updater/updater.hpp"

#include "framework/updater/https_fetch.hpp"
#include "framework/updater/minisign.hpp"
#include "platform/program_file.hpp"
#include "framework/updater/semver.hpp"

namespace quorvane::framework::updater {
namespace {

// The largest bodies accepted, in bytes: 1 MiB for the manifest and 1 GiB for a package.
constexpr std::uint64_t manifest_limit = 1ull << 20;
constexpr std::uint64_t package_limit = 1ull << 30;

}  // namespace

Updater::Updater(UpdaterSettings settings) : settings_(std::move(settings)) {}

Updater::CheckResult Updater::check() {
    // Parsed before anything is fetched, since without a comparable running version no offer could
    // be judged newer.
    auto current = parse_semver(settings_.current_version);
    if (!current) return {false, {}, "The running version is not a semantic version"};
    if (settings_.endpoint.empty()) return {false, {}, "No update endpoint is configured"};
    // A build without a key could never install what it finds, so it offers nothing.
    if (settings_.pubkey.empty()) return {false, {}, "No update signing key is configured"};
    auto fetched = fetch_https(settings_.endpoint, manifest_limit);
    if (!fetched.ok) return {false, {}, fetched.error};
    std::string error;
    auto offer = read_update_manifest(fetched.body, this_platform, error);
    if (!offer) return {false, {}, error};
    // The manifest itself is not signed: only a strictly newer version is offered,
    // so a tampered endpoint cannot push back an older signed release.
    if (compare_precedence(*parse_semver(offer->version), *current) <= 0) return {true, nullptr, {}};

    // The handle is a placeholder until the lock is held. An empty date or body is sent as null,
    // and the fields are copied here because the offer is moved away further down.
    nlohmann::ordered_json update = {{"rid", 0},
                                     {"currentVersion", settings_.current_version},
                                     {"version", offer->version},
                                     {"date", offer->pub_date.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(offer->pub_date)},
                                     {"body", offer->notes.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(offer->notes)},
                                     {"rawJson", offer->raw}};
    std::lock_guard lock(mutex_);
    // Each successful find takes a fresh number, so checking twice gives two handles for the same
    // release and the earlier one stays usable.
    const std::uint64_t rid = next_rid_++;
    update["rid"] = rid;
    releases_.emplace(rid, Release{std::move(*offer), std::nullopt});
    return {true, std::move(update), {}};
}

UpdaterResult Updater::download(std::uint64_t rid, const EventSink& events) {
    ReleaseOffer offer;
    {
        std::lock_guard lock(mutex_);
        auto found = releases_.find(rid);
        if (found == releases_.end()) return {false, "No such update was found"};
        // The offer is copied so the lock can be let go before the transfer; a long download then
        // does not block a check or an install on another handle.
        offer = found->second.offer;
    }
    if (settings_.pubkey.empty()) return {false, "No update signing key is configured"};
    std::string error;
    auto key = read_minisign_public_key(settings_.pubkey, error);
    if (!key) return {false, error};

    // Remembers whether the transfer got as far as announcing itself. The callbacks hold
    // references to this and to `events`, so they are usable only while this call runs.
    bool started = false;
    FetchProgress progress{[&](std::optional<std::uint64_t> total) {
                               started = true;
                               if (events)
                                   events({{"event", "Started"},
                                           {"data", {{"contentLength", total ? nlohmann::ordered_json(*total)
                                                                             : nlohmann::ordered_json()}}}});
                           },
                           [&](std::uint64_t chunk) {
                               if (events) events({{"event", "Progress"}, {"data", {{"chunkLength", chunk}}}});
                           }};
    auto fetched = fetch_https(offer.url, package_limit, progress);
    // A fetch that ended without announcing itself still gets its Started message, so the receiver
    // sees Started before Finished. Finished is sent on failure too: it marks the end of the
    // transfer, while success is told by the result alone.
    if (events && !started) events({{"event", "Started"}, {"data", {{"contentLength", nullptr}}}});
    if (events) events({{"event", "Finished"}});
    if (!fetched.ok) return {false, fetched.error};

    auto verdict = verify_minisign(fetched.body, offer.signature, *key);
    if (!verdict.ok) return {false, verdict.error};
    // Comes after the verdict, because the comment can be relied on only once its signature has
    // been checked. It ties the package to this offer: for version 1.2.0 at ".../b.bin", the
    // comment must hold "version:1.2.0" and "file:b.bin".
    if (!trusted_comment_names(verdict.trusted_comment, offer.version, file_name_of_url(offer.url)))
        return {false, "The update's signature was made for another release"};

    std::lock_guard lock(mutex_);
    releases_[rid].verified_package = std::move(fetched.body);
    return {true, {}};
}

// Depends on an earlier successful download under the same handle and answers with an error
// otherwise. The handle is not removed, so a failed replacement can be tried again without another
// check.
UpdaterResult Updater::install(std::uint64_t rid) {
    std::string package;
    {
        std::lock_guard lock(mutex_);
        auto found = releases_.find(rid);
        if (found == releases_.end()) return {false, "No such update was found"};
        if (!found->second.verified_package) return {false, "The update has not been downloaded"};
        package = *found->second.verified_package;
    }
    std::string error;
    if (settings_.program_path.empty()) return {false, "The installed program could not be found"};
    if (!platform::replace_program_file(settings_.program_path, package, error)) return {false, error};
    return {true, {}};
}

// A failed download is returned as it is, and the installed program is not touched.
UpdaterResult Updater::download_and_install(std::uint64_t rid, const EventSink& events) {
    auto downloaded = download(rid, events);
    if (!downloaded.ok) return downloaded;
    return install(rid);
}

}  // namespace quorvane::framework::updater
