#pragma once
// The replies of the Claude Code commands, as the AI views read them.
#include <cstdint>
#include <optional>
#include <string>

namespace quorvane::commands {

struct ClaudeCliStatus {
    bool available = false;
    std::optional<std::string> version;
    std::optional<std::string> cliPath;
    std::optional<std::string> error;
};

struct ClaudeAuthStatus {
    bool authenticated = false;
    bool verified = false;
    std::optional<std::string> error;
};

struct ClaudeModelInfo {
    std::string id;
    std::string name;
    std::optional<std::string> description;
};

// Token counts as the program reported them; null where it gave none.
struct ClaudeUsage {
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;
};

struct ClaudeSendResult {
    std::string content;
    std::optional<std::string> model;
    std::optional<ClaudeUsage> usage;
};

struct AgenticReviewResult {
    std::string content;
    std::optional<double> totalCostUsd;
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;
    std::optional<std::int64_t> numTurns;
};

}  // namespace quorvane::commands
