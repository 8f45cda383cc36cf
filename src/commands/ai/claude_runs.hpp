#pragma once
// The Claude Code runs the page may end by the id it gave them: agentic
// reviews, one-shot requests and streams share one registry, so a cancel
// reaches whichever run holds the id.
#include "commands/ai/cancel_registry.hpp"

namespace quorvane::commands {

CancelRegistry& claude_runs();

}  // namespace quorvane::commands
