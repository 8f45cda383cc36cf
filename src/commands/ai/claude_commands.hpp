#pragma once
// The Claude Code commands: status, sign-in, model list, one-shot, streamed and
// agentic runs. `options` records keep their own field names.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "commands/event_channel.hpp"

namespace quorvane::commands {

using AiJson = nlohmann::ordered_json;

AiJson check_claude_cli();
AiJson check_claude_auth_status();
AiJson list_claude_models();
void open_claude_auth();

// `request_id` names the run for cancel_claude_request; a cancelled run fails with "Request cancelled".
AiJson send_to_claude(AiJson options, std::optional<std::string> request_id);
// `request_id` names the stream for cancel_claude_stream.
void send_to_claude_streaming(AiJson options, EventChannel on_event, std::optional<std::string> request_id);
// Ends the named stream's program (with everything it started); the stream then
// sends nothing more and replies null. An unknown id does nothing.
void cancel_claude_stream(std::string request_id);

// `request_id` names the run for cancel_claude_request; a cancelled review ends
// its program with everything it started and fails with "Review cancelled".
AiJson run_agentic_review(AiJson options, EventChannel on_event, std::optional<std::string> request_id);
// Ends the named agentic review's or one-shot request's program. An unknown id does nothing.
void cancel_claude_request(std::string request_id);

}  // namespace quorvane::commands
