#pragma once
// Reading one message of the page bridge. The page script posts
//
//   <token> SP <call id> SP <JSON object {"cmd": text, "args": object}>
//
// The token and the call id come first, outside the JSON, so that every
// message from the page's own bridge can be answered even when its JSON cannot
// be read: text that is not valid JSON (a lone UTF-16 surrogate written as
// "\ud800", a number out of range), nesting deeper than `max_nesting`, or a
// wrong shape all become a failure with a clear message for that call id.
// Nothing here recurses on the depth of the input.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::framework {

inline constexpr std::size_t max_nesting = 128;

struct BridgeCall {
    std::string command;
    nlohmann::ordered_json args = nlohmann::ordered_json::object();
};

struct DecodedMessage {
    std::uint64_t call_id = 0;
    // Set when the call could be read; else `failure` says why.
    std::optional<BridgeCall> call;
    std::string failure;
    // When the page sent it (its Date.now()), if the page says so (the call trace).
    std::optional<double> sent_ms;
};

// Nothing when the text is not a message of this page's bridge (another token,
// or no call id to answer): such text is dropped unanswered.
std::optional<DecodedMessage> decode_bridge_message(std::string_view text, std::string_view token);

// The deepest nesting of arrays and objects in JSON text (strings skipped);
// stops counting once `limit` is passed.
std::size_t json_nesting_depth(std::string_view text, std::size_t limit);

}  // namespace quorvane::framework
