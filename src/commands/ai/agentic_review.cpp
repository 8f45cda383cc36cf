/*
 * Runs one review of a repository through the Claude program and turns its JSON lines into
 * progress events and a single reply. run_agentic_review reads the options, registers the run for
 * cancelling, finds the program, builds its arguments and passes run_claude a line callback. The
 * callback feeds ReviewStream, which sends tool uses to the page at once but holds the closing
 * result or error until the program has ended. The outcome is then picked in a fixed order:
 * cancelled, timed out, reported error, result, and last the standard error text.
 */
#include <fmt/format.h>

#include "commands/ai/claude_commands.hpp"
#include "commands/ai/claude_options.hpp"
#include "commands/ai/claude_runner.hpp"
#include "commands/ai/claude_runs.hpp"
#include "commands/path_arguments.hpp"
#include "git/checks.hpp"
#include "git/text.hpp"

namespace quorvane::commands {
namespace {

namespace opt = claude_options;

// Follows the keys through nested objects and gives nothing at the first one missing, so a reply
// without "usage" leaves its counts null instead of failing the review.
std::optional<std::int64_t> integer_at(const AiJson& object, std::initializer_list<const char*> path) {
    const AiJson* value = &object;
    for (const char* key : path) {
        if (!value->is_object() || !value->contains(key)) return std::nullopt;
        value = &(*value)[key];
    }
    if (!value->is_number_integer()) return std::nullopt;
    // A larger unsigned value would not fit the signed type returned below.
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > INT64_MAX) return std::nullopt;
    return value->get<std::int64_t>();
}

std::string tool_detail(const AiJson& tool_use) {
    if (!tool_use.contains("input") || !tool_use["input"].is_object()) return "";
    const AiJson& input = tool_use["input"];
    // The order decides what the page shows: a search with both "pattern" and "path" reports its
    // pattern.
    for (const char* key : {"file_path", "pattern", "path", "query"})
        if (input.contains(key) && input[key].is_string()) return input[key].get<std::string>();
    return "";
}

// The run's state while its event stream is read.
struct ReviewStream {
    // Held by reference, so the channel must outlive the stream; here it is the caller's own
    // parameter.
    EventChannel& channel;
    std::optional<AgenticReviewResult> result;
    std::optional<std::string> error;

    void handle(const std::string& line) {
        // With exceptions turned off, a line that is not JSON parses to a discarded value. That is
        // no object, so the next test skips it.
        AiJson event = AiJson::parse(line, nullptr, false);
        if (!event.is_object() || !event.contains("type") || !event["type"].is_string()) return;
        const std::string type = event["type"].get<std::string>();
        if (type == "result") {
            std::optional<std::string> subtype;
            if (event.contains("subtype") && event["subtype"].is_string()) subtype = event["subtype"].get<std::string>();
            if (!opt::claude_result_failed(event)) {
                AgenticReviewResult reply;
                if (event.contains("result") && event["result"].is_string()) reply.content = event["result"].get<std::string>();
                if (event.contains("total_cost_usd") && event["total_cost_usd"].is_number())
                    reply.totalCostUsd = event["total_cost_usd"].get<double>();
                reply.inputTokens = integer_at(event, {"usage", "input_tokens"});
                reply.outputTokens = integer_at(event, {"usage", "output_tokens"});
                reply.numTurns = integer_at(event, {"num_turns"});
                result = std::move(reply);
                return;
            }
            // The most telling text available is taken: the "result" string, else "errors" as
            // JSON, else the subtype.
            std::string text;
            if (event.contains("result") && event["result"].is_string()) text = event["result"].get<std::string>();
            else if (event.contains("errors")) text = event["errors"].dump();
            else if (subtype) text = *subtype;
            // The turn limit is kept away from classify_cli_error, whose word search would also
            // run over the partial review: one that discusses a "timeout" would be reported as a
            // timed-out request.
            if (subtype && *subtype == "error_max_turns")
                error = "The review hit its exploration limit before finishing. Partial output: " + text;
            else
                error = classify_cli_error(text);
        } else if (type == "assistant") {
            if (!event.contains("message") || !event["message"].is_object()) return;
            const AiJson& message = event["message"];
            if (!message.contains("content") || !message["content"].is_array()) return;
            for (const auto& item : message["content"]) {
                if (!item.is_object() || !item.contains("type") || item["type"] != "tool_use") continue;
                const std::string tool = item.contains("name") && item["name"].is_string() ? item["name"].get<std::string>() : "Tool";
                channel.emit("activity", {{"tool", tool}, {"detail", tool_detail(item)}});
            }
        }
    }
};

}  // namespace

AgenticReviewResult run_agentic_review(AiJson options, EventChannel on_event, std::optional<std::string> request_id) {
    constexpr const char* command = "run_agentic_review";
    const std::string repo_path = opt::required_text(options, command, "repoPath");
    const std::string prompt = opt::required_text(options, command, "prompt");
    const auto model = opt::text(options, command, "model");
    const auto max_turns = opt::count(options, command, "maxTurns");
    // Ten minutes when none is given. A given 0 stays 0, and run_claude then sets no timeout of
    // its own.
    const auto timeout_ms = opt::count(options, command, "timeoutMs").value_or(600'000);
    const auto denied = opt::texts(options, command, "denyPaths");

    // Registered before the program is looked for, so a cancel during the lookup is not lost.
    CancelRegistry::Entry registration(&claude_runs(), request_id);
    // A refused path starts nothing, not even the program's lookup.
    require_no_nul(repo_path);
    auto cli = find_claude_cli();
    if (!cli) throw CommandFailure("Claude CLI not found");
    if (auto checked = git::check_repository(repo_path); !checked) throw CommandFailure(checked.error());
    // A missing count becomes 30, 0 becomes 1 and 500 becomes 100.
    const std::uint64_t turns = std::clamp<std::uint64_t>(max_turns.value_or(30), 1, 100);
    std::vector<std::string> args{"--print", "--output-format", "stream-json", "--verbose", "--max-turns",
                                  std::to_string(turns)};
    args = claude_tool_args(std::move(args), repo_path, denied);
    if (model) {
        // The name follows the open-ended list of denied tools, where a leading hyphen could be
        // read as another option.
        validate_model_arg(*model);
        args.insert(args.end(), {"--model", *model});
    }
    // The lookup and the listing of ignored files take time. A cancel during them has only raised
    // the signal, so it is tested once more before the program starts.
    if (registration.signal()->cancelled()) throw CommandFailure("Review cancelled");
    ReviewStream stream{on_event, {}, {}};
    // The cap of 2^40 ms, about 35 years, keeps the unsigned option within the signed millisecond
    // count. The callback may refer to locals because run_claude delivers its last line before it
    // returns.
    auto result = run_claude({&*cli, args, prompt, repo_path,
                              std::chrono::milliseconds(std::min<std::uint64_t>(timeout_ms, 1ull << 40)),
                              [&](const std::string& line) {
                                  // A cancelled review reports no further progress.
                                  if (!registration.signal()->cancelled()) stream.handle(line);
                              },
                              registration.signal()});
    // The signal is asked too, since a cancel may come just as the program ends by itself. The
    // callback drops lines once it is raised, so the stream may be incomplete.
    if (result.cancelled || registration.signal()->cancelled()) throw CommandFailure("Review cancelled");
    if (result.timed_out) throw CommandFailure("Review timed out while exploring the repository");
    // What the stream reported outranks the exit code, which counts only when neither an error nor
    // a result came.
    if (stream.error) throw CommandFailure(*stream.error);
    if (stream.result) return *stream.result;
    std::string err = git::decode_utf8_lossy(result.stderr_data);
    if (result.exit_code == 0 || git::trim(err).empty()) throw CommandFailure("The Claude CLI produced no result");
    throw CommandFailure(classify_cli_error(err));
}

}  // namespace quorvane::commands
