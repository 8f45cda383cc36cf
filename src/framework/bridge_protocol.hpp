#pragma once
// The names the host and the page's bridge script share, written once in
// bridge_protocol.json beside this file; the build generates their C++
// definitions and puts the same file in the script's scope, and the page's
// own code imports it.
#include <string_view>

namespace quorvane::framework {

// The call that asks, with the ids of calls the page has waited long for,
// which of them the host still holds (framework/calls_in_flight.hpp).
extern const std::string_view calls_held_command;
// The call that asks for a reply in parts: {cmd, args, text}; `text` asks for
// the reply's JSON text even when it is a string (framework/reply_parts.hpp).
extern const std::string_view in_parts_command;
// The call that reads one part of a reply kept in parts: {token, index}.
extern const std::string_view reply_part_command;
// The key of the small reply that stands for a reply kept in parts.
extern const std::string_view kept_reply_key;
// What a call fails with when the host no longer holds it, or does not answer
// that question: this text, then the command's name.
extern const std::string_view no_answer_failure;

// The page's bridge script (page_bridge.js), with the shared names in its scope.
extern const std::string_view page_bridge_source;

}  // namespace quorvane::framework
