/*
 * Runs the Claude CLI for one prompt, either waiting for the whole answer or passing it on line by
 * line. Both paths read their options first, then register in the shared registry, look up the
 * program, build its arguments and run it with the registration's signal. The cancel commands go
 * through that same registry. The waiting path throws on failure, while the streaming path throws
 * for its own checks before the run and reports a time-out or a failing exit status as an "error"
 * event.
 */
#include <filesystem>
#include <tuple>

#include "commands/ai/claude_commands.hpp"
#include "commands/ai/claude_options.hpp"
#include "commands/ai/claude_runner.hpp"
#include "commands/ai/claude_runs.hpp"
#include "commands/path_arguments.hpp"
#include "git/checks.hpp"
#include "git/text.hpp"
#include "platform/wait_limit.hpp"

namespace quorvane::commands {
namespace {

namespace opt = claude_options;
constexpr platform::WaitLimit default_timeout{std::chrono::minutes(2)};

// Without "timeoutMs" the two-minute default applies, passed through stretched(); a given value is
// used as it is. The cap of 2^40 ms, about 34 years, keeps a huge unsigned count from turning
// negative in the signed milliseconds type.
std::chrono::milliseconds timeout_of(const AiJson& options, const char* command) {
    auto ms = opt::count(options, command, "timeoutMs");
    if (!ms) return default_timeout.stretched();
    return std::chrono::milliseconds(std::min<std::uint64_t>(*ms, 1ull << 40));
}

// Accepts either spelling of each key. A missing or null count keeps the default of ClaudeUsage,
// but one count of the wrong type discards the whole usage, so half-read figures are not returned.
std::optional<ClaudeUsage> read_claude_usage(const AiJson& usage) {
    if (!usage.is_object()) return std::nullopt;
    ClaudeUsage out;
    for (auto [camel, snake, count] : {std::tuple{"inputTokens", "input_tokens", &out.inputTokens},
                                       std::tuple{"outputTokens", "output_tokens", &out.outputTokens}}) {
        // The camel-case key wins whenever it is present, even if it holds null; the snake-case
        // one is then not looked at.
        const AiJson* value = usage.contains(camel) ? &usage[camel] : usage.contains(snake) ? &usage[snake] : nullptr;
        if (!value || value->is_null()) continue;
        // JSON integers above INT64_MAX are stored as unsigned, and reading one as int64_t would
        // wrap it to a negative count.
        if (!value->is_number_integer() || (value->is_number_unsigned() && value->get<std::uint64_t>() > INT64_MAX))
            return std::nullopt;
        *count = value->get<std::int64_t>();
    }
    return out;
}

}  // namespace

CancelRegistry& claude_runs() {
    static CancelRegistry* registry = new CancelRegistry;  // outlives detached tasks
    return *registry;
}

ClaudeSendResult send_to_claude(AiJson options, std::optional<std::string> request_id) {
    constexpr const char* command = "send_to_claude";
    const std::string prompt = opt::required_text(options, command, "prompt");
    const auto system_prompt = opt::text(options, command, "systemPrompt");
    const auto model = opt::text(options, command, "model");
    const auto timeout = timeout_of(options, command);
    const auto format = opt::text(options, command, "outputFormat");
    const auto working_dir = opt::text(options, command, "workingDir");
    const bool explore = opt::flag(options, command, "explore").value_or(false);
    const auto denied = opt::texts(options, command, "denyPaths");

    // Registered before the lookup and the repository checks, so that a cancel arriving during
    // them already finds an entry.
    CancelRegistry::Entry registration(&claude_runs(), request_id);
    // A refused path starts nothing, not even the program's lookup.
    if (working_dir) require_no_nul(*working_dir);
    auto cli = find_claude_cli();
    if (!cli) throw CommandFailure("Claude CLI not found");
    std::vector<std::string> args{"--print"};
    if (model) {
        validate_model_arg(*model);
        args.insert(args.end(), {"--model", *model});
    }
    const bool json_mode = format && *format == "json";
    if (json_mode) args.insert(args.end(), {"--output-format", "json"});
    // Checked even when "explore" is off, although the folder is then not used for the run.
    if (working_dir && !git::is_git_repository(*working_dir))
        throw CommandFailure("Working directory is not a git repository");
    if (working_dir)
        if (auto checked = git::check_repository(*working_dir); !checked) throw CommandFailure(checked.error());
    // Tools only to explore a repository; every run is held to the same refusals.
    const bool with_tools = explore && working_dir;
    args = with_tools ? claude_tool_args(std::move(args), *working_dir, denied) : claude_no_tool_args(std::move(args));
    // A cancel may have come in while the program was looked up or the repository checked; this
    // stops before a process is started.
    if (registration.signal()->cancelled()) throw CommandFailure("Request cancelled");
    // Only a run that explores needs the repository as its folder; any other starts in an empty one.
    auto result = run_claude({&*cli, args, opt::stdin_text(system_prompt, prompt), with_tools ? *working_dir : "", timeout,
                              {}, registration.signal()});
    // The signal is read again because a cancel can land just as the run ends. It is tested before
    // the time-out, so a run that was both is reported as cancelled.
    if (result.cancelled || registration.signal()->cancelled()) throw CommandFailure("Request cancelled");
    if (result.timed_out) throw CommandFailure("Request timed out");

    const std::string text = git::decode_utf8_lossy(result.stdout_data);
    // Parsing with exceptions off gives a discarded value for bad JSON, and text mode gives null.
    // Neither is an object, so the tests below fall back to the raw text in both cases.
    AiJson answer = json_mode ? AiJson::parse(text, nullptr, false) : AiJson();
    const bool has_result = answer.is_object() && answer.contains("result") && answer["result"].is_string();
    const std::string result_text = has_result ? answer["result"].get<std::string>() : text;
    // The exit status comes first: a failing process is an error even if it printed a well-formed
    // answer.
    if (result.exit_code != 0) throw CommandFailure(classify_cli_error(failure_text(result, result_text)));
    // An answer that says it failed is a failure, not a review text.
    if (opt::claude_result_failed(answer))
        throw CommandFailure(classify_cli_error(has_result ? result_text : answer.value("subtype", std::string("error"))));

    // A JSON object without a string "result" is returned as its raw text.
    ClaudeSendResult reply{answer.is_object() ? result_text : text, model, std::nullopt};
    if (answer.is_object() && answer.contains("usage")) reply.usage = read_claude_usage(answer["usage"]);
    return reply;
}

void send_to_claude_streaming(AiJson options, EventChannel on_event, std::optional<std::string> request_id) {
    constexpr const char* command = "send_to_claude_streaming";
    const std::string prompt = opt::required_text(options, command, "prompt");
    const auto system_prompt = opt::text(options, command, "systemPrompt");
    const auto model = opt::text(options, command, "model");
    const auto timeout = timeout_of(options, command);

    CancelRegistry::Entry registration(&claude_runs(), request_id);
    auto cli = find_claude_cli();
    if (!cli) throw CommandFailure("Claude CLI not found");
    std::vector<std::string> args{"--print"};
    if (model) {
        validate_model_arg(*model);
        args.insert(args.end(), {"--model", *model});
    }
    args = claude_no_tool_args(std::move(args));
    // The output goes to the page as it arrives, so the last non-blank line is kept here as the
    // explanation to fall back on if the process fails.
    std::string last_line;
    auto result = run_claude({&*cli, args, opt::stdin_text(system_prompt, prompt), "", timeout,
                              [&](const std::string& line) {
                                  if (!git::trim(line).empty()) last_line = line;
                                  // Blank lines are sent too, and each chunk ends in a newline, so
                                  // chunks joined in order keep their line breaks.
                                  on_event.emit("chunk", {{"content", line + "\n"}});
                              },
                              registration.signal()});
    // A cancelled stream ends without a "done" or "error" event; chunks already emitted stay with
    // the page.
    if (result.cancelled) return;
    if (result.timed_out) {
        on_event.emit("error", {{"message", "Request timed out"}});
    } else if (result.exit_code != 0) {
        std::string why = failure_text(result, last_line);
        on_event.emit("error", {{"message", git::trim(why).empty() ? std::string("Process exited with error")
                                                                    : classify_cli_error(why)}});
    } else {
        on_event.emit("done", AiJson::object());
    }
}

void cancel_claude_stream(std::string request_id) { claude_runs().cancel(request_id); }

void cancel_claude_request(std::string request_id) { claude_runs().cancel(request_id); }

}  // namespace quorvane::commands
