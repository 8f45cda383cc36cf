#pragma once
// The Claude Code commands: status, sign-in, model list, one-shot, streamed and
// agentic runs. `options` records keep their own field names.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include <vector>

#include "commands/ai/claude_records.hpp"
#include "commands/event_channel.hpp"

namespace quorvane::commands {

using AiJson = nlohmann::ordered_json;

ClaudeCliStatus check_claude_cli();
ClaudeAuthStatus check_claude_auth_status();
std::vector<ClaudeModelInfo> list_claude_models();
void open_claude_auth();

// `request_id` names the run for cancel_claude_request; a cancelled run fails with "Request cancelled".
ClaudeSendResult send_to_claude(AiJson options, std::optional<std::string> request_id);
// `request_id` names the stream for cancel_claude_stream.
void send_to_claude_streaming(AiJson options, EventChannel on_event, std::optional<std::string> request_id);
// Ends the named stream's program (with everything it started); the stream then
// sends nothing more and replies null. An unknown id does nothing.
void cancel_claude_stream(std::string request_id);

// `request_id` names the run for cancel_claude_request; a cancelled review ends
// its program with everything it started and fails with "Review cancelled".
AgenticReviewResult run_agentic_review(AiJson options, EventChannel on_event, std::optional<std::string> request_id);
// Ends the named agentic review's or one-shot request's program. An unknown id does nothing.
void cancel_claude_request(std::string request_id);

}  // namespace quorvane::commands
