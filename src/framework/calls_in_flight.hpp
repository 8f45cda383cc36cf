#pragma once
// The page calls the back-end has taken and not yet answered into their page:
// from the moment a call is received until its reply has been handed to the web
// view. A page that waits long for a reply asks which of its calls are still
// here; one that is not was lost on its way (or never arrived), and the page
// fails it instead of waiting for ever.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::framework {

class CallsInFlight {
public:
    void begin(std::uint64_t window_id, std::uint64_t call_id, std::string command);
    // The reply was handed to the page; false when the call was not (or no longer) here.
    bool end(std::uint64_t window_id, std::uint64_t call_id);
    // Those of `call_ids` that the window's calls still hold, in the order given.
    std::vector<std::uint64_t> held(std::uint64_t window_id, const std::vector<std::uint64_t>& call_ids) const;
    // The command of a call still held, or "".
    std::string command(std::uint64_t window_id, std::uint64_t call_id) const;
    void forget_window(std::uint64_t window_id);
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> calls_;
};

}  // namespace quorvane::framework
