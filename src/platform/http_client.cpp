/*
 * Runs one request on the calling thread and blocks until it finishes, fails or is cancelled. The
 * URL is split first; for plain http the host is resolved, its addresses are checked and the first
 * is pinned, so libcurl does not look the name up again. The transfer then runs in a polling loop
 * while the callbacks fill the outcome through raw pointers. All handles are released before the
 * outcome is chosen, and an HTTP error status still counts as a response.
 */
#include "platform/http_client.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netdb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quorvane::platform {
namespace {

// The longest wait between two looks at the cancel signal; network activity ends a wait sooner.
constexpr int poll_step_ms = 50;

// Held as a local static in send_http_request, so the first call initialises libcurl once, even
// when several threads arrive together.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

std::string trim_spaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return std::string(text);
}

// The flag lets the caller tell a body over the limit from other write errors, as libcurl reports
// both alike.
struct BodySink {
    std::string* body;
    std::size_t limit;
    bool over = false;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    // Tested before appending, so the body never exceeds the limit. With a limit of 10 and 8 bytes
    // held, 2 more fit and 3 end the transfer.
    if (sink->body->size() + bytes > sink->limit) {
        sink->over = true;
        return 0;  // ends the transfer
    }
    sink->body->append(data, bytes);
    return bytes;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* headers = static_cast<std::map<std::string, std::string>*>(user);
    // libcurl passes one whole header line per call, without a closing NUL, so the length has to
    // come from the arguments.
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        headers->clear();  // a new response (after 100 Continue) starts its own headers
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        // Splitting at the first colon keeps later ones in the value. The blank line that ends the
        // headers has no colon and is ignored.
        std::string name = lower(trim_spaces(line.substr(0, colon)));
        std::string value = trim_spaces(line.substr(colon + 1));
        // emplace leaves an existing entry alone: "A: 1" followed by "a: 2" ends as "a" with "1,
        // 2".
        auto [it, inserted] = headers->emplace(name, value);
        if (!inserted) it->second += ", " + value;
    }
    return size * count;
}

struct Resolved {
    bool ok = false;
    std::vector<std::string> addresses;
};

Resolved resolve_host(const std::string& host, const std::string& port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo would list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return {};
    Resolved resolved{true, {}};
    for (addrinfo* a = found; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* where = a->ai_family == AF_INET ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr)
                                                    : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr);
        if (::inet_ntop(a->ai_family, where, text, sizeof text)) resolved.addresses.emplace_back(text);
    }
    ::freeaddrinfo(found);
    return resolved;
}

}  // namespace

bool is_local_or_private_address(const std::string& address) {
    in_addr v4{};
    if (::inet_pton(AF_INET, address.c_str(), &v4) == 1) {
        const std::uint32_t a = ntohl(v4.s_addr);
        return (a >> 24) == 127 || (a >> 24) == 10 || (a >> 20) == ((172u << 4) | 1) || (a >> 16) == ((192u << 8) | 168) ||
               (a >> 16) == ((169u << 8) | 254);
    }
    in6_addr v6{};
    if (::inet_pton(AF_INET6, address.c_str(), &v6) == 1) {
        const unsigned char* b = v6.s6_addr;
        static const unsigned char loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        if (std::memcmp(b, loopback, 16) == 0) return true;
        if ((b[0] & 0xfe) == 0xfc) return true;                   // fc00::/7
        if (b[0] == 0xfe && (b[1] & 0xc0) == 0x80) return true;  // fe80::/10
        static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        if (std::memcmp(b, mapped, 12) == 0) {
            char text[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, b + 12, text, sizeof text);
            return is_local_or_private_address(text);
        }
    }
    // Text that is no address also ends here, and so counts as public.
    return false;
}

HttpOutcome send_http_request(const HttpRequest& request) {
    static CurlGlobal global;
    using Kind = HttpOutcome::Kind;

    // The URL: http or https, with a host.
    CURLU* url = curl_url();
    std::string scheme, host, port;
    // With no flags set, libcurl does not guess a scheme, so a URL without one fails.
    bool parsed = curl_url_set(url, CURLUPART_URL, request.url.c_str(), 0) == CURLUE_OK;
    // Copies the part out because libcurl's string has to be freed with curl_free; on failure the
    // target keeps its value.
    auto part = [&](CURLUPart which, std::string& out, unsigned flags) {
        char* value = nullptr;
        if (curl_url_get(url, which, &value, flags) != CURLUE_OK) return false;
        out = value;
        curl_free(value);
        return true;
    };
    // CURLU_DEFAULT_PORT fills in 80 or 443 when the URL names no port, so the pinned entry below
    // has one.
    parsed = parsed && part(CURLUPART_SCHEME, scheme, 0) && part(CURLUPART_HOST, host, 0) &&
             part(CURLUPART_PORT, port, CURLU_DEFAULT_PORT);
    curl_url_cleanup(url);
    scheme = lower(scheme);
    // The length 4 is given because the set of refused characters contains a NUL, which would
    // otherwise cut it short before the space.
    if (!parsed || (scheme != "http" && scheme != "https") || host.empty() ||
        request.url.find_first_of(std::string("\r\n\0 ", 4)) != std::string::npos)
        return {Kind::invalid_url, {}, {}};

    std::string pinned;  // "host:port:address" for plain http
    if (scheme == "http") {
        // getaddrinfo takes an IPv6 address without its brackets, so "[::1]" becomes "::1".
        std::string bare = host.front() == '[' ? host.substr(1, host.size() - 2) : host;
        if (auto zone = bare.find('%'); zone != std::string::npos) bare.resize(zone);
        auto resolved = resolve_host(bare, port);
        if (!resolved.ok) return {Kind::network_error, {}, "Could not resolve host: " + bare};
        // One public address among several is enough to refuse the request.
        if (resolved.addresses.empty() ||
            !std::all_of(resolved.addresses.begin(), resolved.addresses.end(), is_local_or_private_address))
            return {Kind::refused_plain_http, {}, {}};
        const std::string& address = resolved.addresses.front();
        pinned = host + ":" + port + ":" + (address.find(':') != std::string::npos ? "[" + address + "]" : address);
    }

    CURL* curl = curl_easy_init();
    if (!curl) return {Kind::network_error, {}, "libcurl could not be initialised"};
    HttpOutcome outcome;
    curl_slist* headers = nullptr;
    curl_slist* resolve = nullptr;
    // A name without a value removes the header, so libcurl does not hold back a large body while
    // waiting for a 100 Continue.
    headers = curl_slist_append(headers, "Expect:");
    for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect could lead to a host that has not passed the address check; the caller gets the
    // 3xx answer itself.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for timeouts, which would affect the other threads of the
    // process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (const char* bundle = std::getenv("QUORVANE_CA_BUNDLE"); bundle && *bundle) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, bundle);
        // Clears the default certificate folder, so that the named bundle alone decides.
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    if (!pinned.empty()) {
        resolve = curl_slist_append(resolve, pinned.c_str());
        curl_easy_setopt(curl, CURLOPT_RESOLVE, resolve);
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");  // a proxy would connect elsewhere than the checked address
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST" || request.method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // A PUT sends its body exactly as a POST does, under the other method name.
        if (request.method == "PUT") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        // curl reads the body only when the request runs: point it at the request's own text,
        // never at a copy that ends with this block.
        static const char empty[] = "";
        // The explicit size lets the body contain NUL bytes. An absent body becomes an empty text,
        // since a null pointer would make libcurl ask its read callback for the data.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body ? request.body->size() : 0));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body ? request.body->data() : empty);
    } else {
        // Any other method value is sent as a GET, without the body.
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    // Limits the whole transfer, connecting included; without a value no overall limit is set.
    if (request.timeout) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout->count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    // libcurl keeps this address, so the sink and the outcome must outlive the transfer.
    BodySink sink{&outcome.response.body, request.max_body_bytes};
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &outcome.response.headers);

    // The multi interface, so a cancel is seen within one short poll.
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, curl);
    // Starts at 1 so that the loop is entered. The cancel signal is read before the first perform,
    // so a request cancelled beforehand sends nothing.
    int running = 1;
    CURLcode result = CURLE_OK;
    bool cancelled = false;
    while (running) {
        if (request.cancel && request.cancel->cancelled()) {
            cancelled = true;
            break;
        }
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running) curl_multi_poll(multi, nullptr, 0, poll_step_ms, nullptr);
    }
    int left = 0;
    // The transfer's own result comes only through these messages. After a cancel there may be
    // none and the result stays CURLE_OK, which is why the cancelled flag is tested first below.
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE) result = message->data.result;
    // The status lives in the easy handle and has to be read before the cleanup.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.response.status);
    // The easy handle leaves the multi handle before either is freed. The lists go last because
    // libcurl uses them without copying.
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    curl_slist_free_all(resolve);

    if (cancelled) return {Kind::cancelled, {}, {}};
    // Stopping in on_body makes libcurl report a write error, so this test must precede the
    // general one or the case would pass for a network error.
    if (sink.over) return {Kind::too_large, {}, {}};
    if (result == CURLE_OPERATION_TIMEDOUT) return {Kind::timed_out, {}, {}};
    if (result != CURLE_OK) return {Kind::network_error, {}, curl_easy_strerror(result)};
    return outcome;
}

}  // namespace quorvane::platform
