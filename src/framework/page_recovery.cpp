/*
 * Builds the address a window is loaded again at after its page ended, and limits how often that
 * may happen. The address is split into base, query and fragment, the parameter is replaced in the
 * query, and the parts are joined again.
 */
#include "framework/page_recovery.hpp"

#include "framework/app_address.hpp"
#include "framework/app_config.hpp"

namespace quorvane::framework {

namespace {

// The query without any earlier `name=...` part.
std::string without_parameter(std::string_view query, std::string_view name) {
    std::string kept;
    while (!query.empty()) {
        std::size_t end = query.find('&');
        std::string_view part = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        std::string_view key = part.substr(0, part.find('='));
        // Empty parts go too: "a=1&webProcessEnded=x&&b=2" becomes "a=1&b=2". The whole key is
        // compared, so a longer key that merely begins with the name stays.
        if (part.empty() || key == name) continue;
        if (!kept.empty()) kept += '&';
        kept += part;
    }
    return kept;
}

}  // namespace

std::string address_after_page_ended(std::string_view current, std::string_view reason) {
    std::string base = is_app_address(current) ? std::string(current) : std::string(app_origin) + "/";
    std::string fragment;
    // The fragment comes off first, because a question mark after the hash belongs to the fragment
    // and not to the query.
    if (auto hash = base.find('#'); hash != std::string::npos) {
        fragment = base.substr(hash);
        base.erase(hash);
    }
    std::string query;
    if (auto mark = base.find('?'); mark != std::string::npos) {
        query = without_parameter(std::string_view(base).substr(mark + 1), page_ended_parameter);
        base.erase(mark);
    }
    if (!query.empty()) query += '&';
    query += std::string(page_ended_parameter) + "=" + std::string(reason);
    return base + "?" + query + fragment;
}

// Times are stored oldest first, so expired ones leave from the front. A refused reload is not
// recorded: with the defaults, reloads at 0, 10 and 20 seconds refuse one at 30 but allow one at
// 61.
bool PageReloadBudget::take(std::chrono::steady_clock::time_point now) {
    while (!reloads_.empty() && now - reloads_.front() > window_) reloads_.pop_front();
    if (static_cast<int>(reloads_.size()) >= limit_) return false;
    reloads_.push_back(now);
    return true;
}

}  // namespace quorvane::framework
