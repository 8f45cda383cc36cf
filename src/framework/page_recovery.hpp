#pragma once
// When a window's web content process ends on its own (a crash, the memory
// limit), the window is not left dead: its page is loaded again at the address
// it showed, marked so that the page can tell the user what happened. A page
// that keeps ending at once is not reloaded for ever.
#include <chrono>
#include <deque>
#include <string>
#include <string_view>

namespace quorvane::framework {

// The query parameter the reloaded page finds; its value is `reason`.
inline constexpr std::string_view page_ended_parameter = "webProcessEnded";

// The address to reload: `current` (a page of the program's own origin, else
// the origin's start page) with the parameter set to `reason`, any earlier
// value of it replaced. The rest of the address (an asset window's parameters)
// is kept.
std::string address_after_page_ended(std::string_view current, std::string_view reason);

// Counts a window's reloads: at most `limit` within `window` of each other.
class PageReloadBudget {
public:
    explicit PageReloadBudget(int limit = 3, std::chrono::seconds window = std::chrono::seconds(60))
        : limit_(limit), window_(window) {}
    // True when one more reload may happen at `now` (and counts it).
    bool take(std::chrono::steady_clock::time_point now);

private:
    int limit_;
    std::chrono::seconds window_;
    std::deque<std::chrono::steady_clock::time_point> reloads_;
};

}  // namespace quorvane::framework
