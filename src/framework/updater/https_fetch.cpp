/*
 * Downloads one https address with libcurl into memory or an open file, blocking the calling
 * thread until it ends. Both public functions go through fetch, which lends curl a Transfer on its
 * own stack. on_body stores each block there or in the file, reports progress, and can end the
 * transfer early after noting the reason. fetch then turns those notes, curl's result and the HTTP
 * status into one FetchResult.
 */
#include "framework/updater/https_fetch.hpp"

#include "platform/descriptor_write.hpp"

#include <curl/curl.h>

#include <cstdlib>

namespace quorvane::framework::updater {
namespace {

struct Transfer {
    CURL* curl = nullptr;
    std::uint64_t max_bytes = 0;
    const FetchProgress* progress = nullptr;
    std::string body;
    int into = -1;  // when set, the body goes to this file instead of `body`
    std::uint64_t received = 0;
    bool started = false;
    bool too_large = false;
    bool unwritable = false;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    // The announced length is known only once the headers have arrived, so the start is reported
    // with the first block. curl gives -1 for an unknown length, which is passed on as no value.
    if (!transfer->started) {
        transfer->started = true;
        curl_off_t total = -1;
        curl_easy_getinfo(transfer->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        if (transfer->progress->started)
            transfer->progress->started(total >= 0 ? std::optional<std::uint64_t>(total) : std::nullopt);
    }
    // Checked before the block is stored, so no more than max_bytes are kept: with a limit of 10
    // and 8 received, a block of 2 is taken and one of 3 ends the transfer.
    if (transfer->received + length > transfer->max_bytes) {
        transfer->too_large = true;
        return 0;  // ends the transfer
    }
    if (transfer->into >= 0) {
        if (!platform::write_all(transfer->into, std::string_view(data, length))) {
            transfer->unwritable = true;
            return 0;
        }
    } else {
        transfer->body.append(data, length);
    }
    transfer->received += length;
    if (transfer->progress->chunk) transfer->progress->chunk(length);
    return length;
}

bool starts_https(const std::string& url) {
    return url.size() > 8 && (url.compare(0, 8, "https://") == 0 || url.compare(0, 8, "HTTPS://") == 0);
}

FetchResult fetch(const std::string& url, std::uint64_t max_bytes, int into, const FetchProgress& progress) {
    // A local static is initialised once even if several threads arrive together, so they share a
    // single curl_global_init and its result.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!starts_https(url)) return {false, {}, "Updates are only fetched over https"};
    if (!initialised) return {false, {}, "The network library could not be started"};
    CURL* curl = curl_easy_init();
    if (!curl) return {false, {}, "The network library could not be started"};
    Transfer transfer;
    transfer.curl = curl;
    transfer.max_bytes = max_bytes;
    transfer.progress = &progress;
    transfer.into = into;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // The check above saw only the first address. Redirects are followed, so curl has to hold
    // their targets to https as well; one that leads to http ends the transfer.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without this curl may use signals for its timeouts, which does not suit a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);  // give up on a transfer stalled for a minute
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Quorvane-Updater");
    // A non-empty value names the certificate file to verify against. The folder of certificates
    // is unset too, so that its entries do not count beside that file.
    if (const char* bundle = std::getenv("QUORVANE_CA_BUNDLE"); bundle && *bundle) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, bundle);
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    // When on_body stops the transfer curl reports just a write error, so the flags are read
    // before the result to give the real reason.
    if (transfer.too_large) return {false, {}, "The download is larger than an update can be"};
    if (transfer.unwritable) return {false, {}, "The download could not be written to disk"};
    if (result == CURLE_UNSUPPORTED_PROTOCOL) return {false, {}, "Updates are only fetched over https"};
    if (result != CURLE_OK) return {false, {}, std::string("The update server could not be reached: ") + curl_easy_strerror(result)};
    // To curl an error page is a successful transfer, so the status needs its own check. By then
    // the page's bytes have already gone into the body or the file.
    if (status != 200) return {false, {}, "The update server answered with status " + std::to_string(status)};
    return {true, std::move(transfer.body), {}};
}

}  // namespace

// A descriptor of -1 makes on_body collect the data in memory.
FetchResult fetch_https(const std::string& url, std::uint64_t max_bytes, const FetchProgress& progress) {
    return fetch(url, max_bytes, -1, progress);
}

// The descriptor stays open and belongs to the caller, and the result's body stays empty. After a
// failure the file may hold part of a download.
FetchResult fetch_https_to_file(const std::string& url, std::uint64_t max_bytes, int fd, const FetchProgress& progress) {
    return fetch(url, max_bytes, fd, progress);
}

}  // namespace quorvane::framework::updater
