/*
 * Answers whether the Claude CLI is installed and signed in, lists its models and opens a terminal
 * for signing in. The installation and sign-in checks report a missing program inside their
 * status, while the model list and the sign-in launch throw CommandFailure. Sign-in state and
 * models both come from running the program and parsing its output as JSON, with exceptions off so
 * that unexpected text becomes an ordinary failure. Nothing is cached here: each check or listing
 * looks the program up again.
 */
#include <chrono>

#include "commands/ai/claude_commands.hpp"
#include "commands/ai/claude_runner.hpp"
#include "commands/command_failure.hpp"
#include "git/text.hpp"
#include "platform/claude_cli_candidates.hpp"
#include "platform/detached_launch.hpp"
#include "platform/wait_limit.hpp"

namespace quorvane::commands {
namespace {

constexpr const char* not_found = "Claude Code CLI not found. Install with: npm install -g @anthropic-ai/claude-code";
constexpr platform::WaitLimit auth_timeout{std::chrono::seconds(15)};
constexpr platform::WaitLimit model_list_timeout{std::chrono::seconds(30)};

// The shape asked for here is the one models_from accepts, so the two must change together.
constexpr const char* model_list_prompt =
    "List all available Claude model IDs that can be used with Claude Code CLI, including aliases like opus, sonnet, "
    "haiku, sonnet[1m], opus[1m]. Return ONLY a valid JSON array with no other text, no markdown fences, no "
    "explanation. Format: [{\"id\":\"model-id\",\"name\":\"Display Name\",\"description\":\"Brief desc\"}]";

// A non-null error_or_null wins over error; when it is null and error is empty, the status carries
// no error at all.
ClaudeAuthStatus auth_status(bool authenticated, const char* error_or_null, const std::string& error = {}) {
    ClaudeAuthStatus status{authenticated, false, std::nullopt};
    if (error_or_null) status.error = error_or_null;
    else if (!error.empty()) status.error = error;
    return status;
}

// All or nothing: one malformed entry rejects the whole list, and so does an empty array. For
// example, [{"id":"a","name":"A"}] gives one model without a description, while [{"id":"a"}] gives
// nullopt because the name is missing. A null description counts as absent.
std::optional<std::vector<ClaudeModelInfo>> models_from(const std::string& text) {
    AiJson parsed = AiJson::parse(text, nullptr, false);
    if (!parsed.is_array() || parsed.empty()) return std::nullopt;
    std::vector<ClaudeModelInfo> models;
    for (const auto& entry : parsed) {
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() || !entry.contains("name") ||
            !entry["name"].is_string())
            return std::nullopt;
        if (entry.contains("description") && !entry["description"].is_null() && !entry["description"].is_string())
            return std::nullopt;
        ClaudeModelInfo model{entry["id"].get<std::string>(), entry["name"].get<std::string>(), std::nullopt};
        if (entry.contains("description") && entry["description"].is_string())
            model.description = entry["description"].get<std::string>();
        models.push_back(std::move(model));
    }
    return models;
}

}  // namespace

ClaudeCliStatus check_claude_cli() {
    auto cli = find_claude_cli();
    if (!cli) return {false, std::nullopt, std::nullopt, not_found};
    return {true, cli->version, cli->path, std::nullopt};
}

// Asks the program itself (`claude auth status`, JSON with `loggedIn`) instead
// of taking its presence for a sign-in.
ClaudeAuthStatus check_claude_auth_status() {
    auto cli = find_claude_cli();
    if (!cli) return auth_status(false, not_found);
    platform::ProcessResult result;
    // A run that cannot be carried out becomes a status with its reason, so the caller still gets
    // an answer instead of an exception.
    try {
        result = run_claude({&*cli, {"auth", "status"}, "", "", auth_timeout.stretched(), {}, {}});
    } catch (const CommandFailure& failure) {
        return auth_status(false, nullptr, failure.what());
    }
    if (result.timed_out) return auth_status(false, nullptr, "Checking the Claude Code sign-in timed out");
    AiJson answer = AiJson::parse(git::decode_utf8_lossy(result.stdout_data), nullptr, false);
    // The exit status is not consulted: a boolean "loggedIn" decides by itself, whatever status
    // the program ended with. The type is checked first because get<bool>() throws on any other
    // type.
    if (answer.is_object() && answer.contains("loggedIn") && answer["loggedIn"].is_boolean()) {
        if (answer["loggedIn"].get<bool>()) return auth_status(true, nullptr);
        return auth_status(false, "Please authenticate Claude Code first. Click 'Authenticate' to sign in.");
    }
    // Reached when the output held no usable "loggedIn". This is reported apart from being signed
    // out, with the program's own failure text, so the user is not told to sign in for an
    // unrelated error.
    return auth_status(false, nullptr,
                       "Could not determine the Claude Code sign-in state: " +
                           classify_cli_error(failure_text(result, git::decode_utf8_lossy(result.stdout_data))));
}

std::vector<ClaudeModelInfo> list_claude_models() {
    auto cli = find_claude_cli();
    if (!cli) throw CommandFailure("Claude CLI is not installed");
    // The output is an envelope whose "result" text should hold the model array, so there are two
    // layers of JSON to parse: the envelope first, then the text inside it.
    auto result = run_claude({&*cli, claude_no_tool_args({"--print", "--output-format", "json"}), model_list_prompt, "",
                              model_list_timeout.stretched(), {}, {}});
    if (result.timed_out) throw CommandFailure("Request timed out. Try again.");
    const std::string out = git::decode_utf8_lossy(result.stdout_data);
    AiJson envelope = AiJson::parse(out, nullptr, false);
    const bool has_result = envelope.is_object() && envelope.contains("result") && envelope["result"].is_string();
    if (result.exit_code != 0)
        throw CommandFailure(classify_cli_error(failure_text(result, has_result ? envelope["result"].get<std::string>() : out)));
    // Output that is not such an envelope is tried as the list itself.
    const std::string candidate = has_result ? envelope["result"].get<std::string>() : out;
    if (auto models = models_from(candidate)) return *models;
    // The model may wrap the array in prose or a fence despite the prompt, so the text from the
    // first '[' to the last ']' gets a second try. With 'Models: [{"id":"a","name":"A"}] done'
    // first is 8 and last is 30, which cuts out the 23 characters of the array.
    auto first = candidate.find('[');
    auto last = candidate.rfind(']');
    // If the last ']' stands before the first '[', the unsigned length would wrap around, hence
    // the order test.
    if (first != std::string::npos && last != std::string::npos && last >= first)
        if (auto models = models_from(candidate.substr(first, last - first + 1))) return *models;
    throw CommandFailure("Could not parse model list from CLI response");
}

// Tries the consoles in the order given and stops at the first that starts. If none does, only the
// last one's error is reported; the initial text remains when the list is empty. Success means
// that a terminal was launched, not that the user signed in.
void open_claude_auth() {
    std::string error = "no terminal program was found";
    for (const auto& console : platform::claude_sign_in_consoles()) {
        auto outcome = platform::launch_detached(console);
        if (outcome.started()) return;
        error = *outcome.error;
    }
    throw CommandFailure("Failed to open terminal: " + error);
}

}  // namespace quorvane::commands
