/*
 * Lists the commands for the Claude CLI, provider HTTP requests, repository file tools, API keys
 * and the config and text files. Each row ties a name to a function and to the names of its
 * arguments, and becomes a CommandEntry. The dispatcher matches the name and calls the entry's run
 * with the request's arguments.
 */
#include "commands/ai/claude_commands.hpp"
#include "commands/ai/provider_http.hpp"
#include "commands/apply/file_editor.hpp"
#include "commands/repo_tools/repo_tools.hpp"
#include "commands/secrets/api_keys.hpp"
#include "commands/settings/quorvane_config.hpp"
#include "commands/settings/report_export.hpp"
#include "lib/command_binding.hpp"
#include "lib/command_table.hpp"

namespace quorvane::lib {

// A row with no strings after its function, such as check_claude_cli, binds one that takes no
// arguments from the page. The cancel rows take only requestId, the argument that the send, review
// and HTTP request rows also take, so the page needs to pass the same id to both calls. A cancel
// is a pool task of its own, separate from the one it is aimed at.
constexpr CommandEntry ai_entries[] = {
    command<"read_quorvane_config", &commands::read_quorvane_config, "repoPath">(),
    command<"write_quorvane_config", &commands::write_quorvane_config, "repoPath", "config">(),
    command<"write_text_file", &commands::write_text_file, "path", "content">(),
    command<"check_claude_cli", &commands::check_claude_cli>(),
    command<"check_claude_auth_status", &commands::check_claude_auth_status>(),
    command<"list_claude_models", &commands::list_claude_models>(),
    command<"send_to_claude", &commands::send_to_claude, "options", "requestId">(),
    command<"send_to_claude_streaming", &commands::send_to_claude_streaming, "options", "onEvent", "requestId">(),
    command<"cancel_claude_stream", &commands::cancel_claude_stream, "requestId">(),
    command<"run_agentic_review", &commands::run_agentic_review, "options", "onEvent", "requestId">(),
    command<"cancel_claude_request", &commands::cancel_claude_request, "requestId">(),
    command<"open_claude_auth", &commands::open_claude_auth>(),
    command<"provider_http_request", &commands::provider_http_request, "url", "method", "headers", "body",
            "timeoutMs", "requestId">(),
    command<"cancel_provider_http_request", &commands::cancel_provider_http_request, "requestId">(),
    command<"repo_read_file", &commands::repo_read_file, "repoPath", "filePath", "offset", "limit">(),
    command<"repo_grep", &commands::repo_grep, "repoPath", "pattern", "fileGlob">(),
    command<"repo_list_files", &commands::repo_list_files, "repoPath", "filter">(),
    command<"read_repo_file_text", &commands::read_repo_file_text, "repoPath", "filePath">(),
    command<"write_repo_file_text", &commands::write_repo_file_text, "repoPath", "filePath", "content",
            "expectedSha256", "reviewedLine", "reviewedText">(),
    command<"set_api_key", &commands::set_api_key, "provider", "key", "host">(),
    command<"get_api_key", &commands::get_api_key, "provider">(),
    command<"has_api_key", &commands::has_api_key, "provider">(),
    command<"delete_api_key", &commands::delete_api_key, "provider">(),
};
// The extern declaration in command_table.hpp gives this const external linkage; without that
// include it would be local here and program_command_tables would not link.
const CommandTable ai_commands{ai_entries};

}  // namespace quorvane::lib
