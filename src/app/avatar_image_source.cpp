/*
 * Reduces the address a user typed to a bare https origin, or to nothing. Blanks are trimmed, the
 * scheme is compared without regard to case, and the authority is cut off at the first slash,
 * question mark or hash; host and port are then checked apart. The result is put together anew
 * from the checked pieces, so no unchecked character of the input reaches it.
 */
#include "app/avatar_image_source.hpp"

#include <algorithm>
#include <cctype>

namespace quorvane::app {
namespace {

constexpr std::string_view https_scheme = "https://";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Dot-separated labels of letters, digits and inner hyphens.
bool is_plain_host(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing dot is seen: for "a." the second pass starts at 2,
    // the size itself, and refuses the empty label there.
    while (start <= host.size()) {
        auto dot = host.find('.', start);
        auto label = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return true;
}

// The port's digits as a number from 1 to 65535; 0 when they are not one.
unsigned port_number(std::string_view digits) {
    // Five digits at most keep the sum at 99999 or less, so it cannot overflow before the range
    // test.
    if (digits.empty() || digits.size() > 5) return 0;
    unsigned port = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        port = port * 10 + static_cast<unsigned>(c - '0');
    }
    return port <= 65535 ? port : 0;
}

}  // namespace

std::optional<std::string> avatar_image_source(std::string_view service_address) {
    auto address = trimmed(service_address);
    if (address.size() < https_scheme.size() || lower(address.substr(0, https_scheme.size())) != https_scheme) return std::nullopt;
    auto rest = address.substr(https_scheme.size());
    auto authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    auto colon = authority.rfind(':');
    // Without a colon `colon` is npos and the host is the entire authority. "[::1]" splits at its
    // last colon and then fails on the bracket.
    auto host = lower(authority.substr(0, colon));
    if (!is_plain_host(host)) return std::nullopt;
    std::string origin = "https://" + host;
    if (colon != std::string_view::npos) {
        unsigned port = port_number(authority.substr(colon + 1));
        if (port == 0) return std::nullopt;
        if (port != 443) origin += ":" + std::to_string(port);
    }
    return origin;
}

}  // namespace quorvane::app
