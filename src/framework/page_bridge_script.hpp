#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/bridge_protocol.hpp"
#include "platform/wait_limit.hpp"

namespace quorvane::framework {

// A call unanswered this long makes the page ask the host whether it still holds it;
// a host that does not answer that question in four times as long lost the call.
inline constexpr platform::WaitLimit answer_check_limit{std::chrono::seconds(15)};

struct BridgeScriptOptions {
    // Whether the page reports each settled call for the call trace (framework/call_trace.hpp).
    bool trace = false;
    std::uint32_t answer_check_ms = static_cast<std::uint32_t>(answer_check_limit.stretched().count());
    // The factor the page stretches its own limits on an answer by, as the
    // program's are: the page is told it only when it is above 1 (a test run).
    double wait_stretch = platform::wait_stretch();
};

// The script injected at document start into the top frame of the program's own
// pages: defines window.__QUORVANE_IPC__ (invoke, channel callbacks) and posts
// calls to the host with this run's token, which other frames cannot read.
// Call and channel ids start at a random point in every document, so a reply or
// a channel message meant for the document a page navigated away from never
// settles a call of the next one.
std::string bridge_script(const std::string& token, const BridgeScriptOptions& options = {});

}  // namespace quorvane::framework
