#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::framework {

// The command the page's bridge asks, with the ids of calls it has waited long
// for, which of them the host still holds (framework/calls_in_flight.hpp).
inline constexpr std::string_view calls_held_command = "__calls_held__";
// What a call fails with when the host no longer holds it, or does not answer
// that question: this text, then the command's name.
inline constexpr std::string_view no_answer_failure = "The program did not answer the call ";

struct BridgeScriptOptions {
    // Whether the page reports each settled call for the call trace (framework/call_trace.hpp).
    bool trace = false;
    // A call unanswered this long makes the page ask the host whether it still holds it.
    std::uint32_t answer_check_ms = 15000;
};

// The script injected at document start into the top frame of the program's own
// pages: defines window.__QUORVANE_IPC__ (invoke, channel callbacks) and posts
// calls to the host with this run's token, which other frames cannot read.
// Call and channel ids start at a random point in every document, so a reply or
// a channel message meant for the document a page navigated away from never
// settles a call of the next one.
std::string bridge_script(const std::string& token, const BridgeScriptOptions& options = {});

}  // namespace quorvane::framework
