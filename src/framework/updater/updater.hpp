#pragma once
// The update flow behind the updater plug-in: ask the endpoint for its manifest,
// keep an offer newer than the running version under a handle, download it with
// progress into a file on disk, verify it there, and put it in place of the
// installed program.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "framework/updater/update_manifest.hpp"

namespace quorvane::framework::updater {

struct UpdaterSettings {
    std::string endpoint;         // https address of the manifest
    std::string pubkey;           // the minisign public key setting
    std::string current_version;  // the running program's version
    std::string program_path;     // the file an install replaces
};

struct UpdaterResult {
    bool ok = false;
    std::string error;
};

class Updater {
public:
    explicit Updater(UpdaterSettings settings);

    // The update object for a newer release, or null when there is none.
    struct CheckResult {
        bool ok = false;
        nlohmann::ordered_json update;
        std::string error;
    };
    CheckResult check();

    // Progress messages: {"event":"Started","data":{"contentLength":N|null}},
    // {"event":"Progress","data":{"chunkLength":n}}, {"event":"Finished"}.
    using EventSink = std::function<void(const nlohmann::ordered_json&)>;
    // Downloads and verifies the release; the verified file stays with the handle.
    UpdaterResult download(std::uint64_t rid, const EventSink& events);
    // Puts a downloaded release in place of the program.
    UpdaterResult install(std::uint64_t rid);
    UpdaterResult download_and_install(std::uint64_t rid, const EventSink& events);

private:
    // A downloaded package on disk, held open; closing it removes it.
    struct PackageFile {
        int fd = -1;
        PackageFile() = default;
        PackageFile(const PackageFile&) = delete;
        PackageFile& operator=(const PackageFile&) = delete;
        ~PackageFile();
    };
    struct Release {
        ReleaseOffer offer;
        std::shared_ptr<PackageFile> verified_package;
    };
    UpdaterSettings settings_;
    std::mutex mutex_;
    std::map<std::uint64_t, Release> releases_;
    std::uint64_t next_rid_ = 1;
};

}  // namespace quorvane::framework::updater
