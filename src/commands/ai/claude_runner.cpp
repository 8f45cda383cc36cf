/*
 * Finds the Claude program, builds the arguments that restrict it, runs it and words its failures.
 * Probes and real runs both start from child_options, so they get the same reduced environment.
 * claude_tool_args and claude_no_tool_args extend a caller's argument list, the first with deny
 * rules made from the repository's ignored files and the caller's flagged ones. run_claude cuts
 * the output into lines for the caller's callback and returns the process result without judging
 * its exit code; failure_text and classify_cli_error help the caller turn that into a message.
 */
#include "commands/ai/claude_runner.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "commands/command_failure.hpp"
#include "git/ls_files.hpp"
#include "git/text.hpp"
#include "platform/claude_cli_candidates.hpp"
#include "platform/wait_limit.hpp"

namespace quorvane::commands {
namespace {

// A probe that hangs must not hang the command.
constexpr platform::WaitLimit probe_timeout{std::chrono::seconds(10)};

// Folds ASCII letters alone, so the result does not depend on the locale and the bytes of other
// UTF-8 characters pass unchanged.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return out;
}

// What the program needs of the environment: where programs and its own
// settings are, the locale, its own variables and the proxy it documents.
// Everything else (other services' tokens, the desktop's variables) stays behind.
bool kept_for_claude(std::string_view name) {
    for (std::string_view exact : {"PATH", "HOME", "LANG", "LANGUAGE", "HTTP_PROXY", "HTTPS_PROXY", "NO_PROXY", "http_proxy",
                                   "https_proxy", "no_proxy"})
        if (name == exact) return true;
    // Prefixes admit whole families, such as LC_ALL and LC_CTYPE, while the names above must match
    // in full.
    for (std::string_view prefix : {"LC_", "CLAUDE_", "ANTHROPIC_", "DISABLE_"})
        if (name.starts_with(prefix)) return true;
    return false;
}

// Works by subtraction: each variable of this process that is not kept is listed without a value,
// so that the child goes without it.
std::vector<platform::EnvOverride> claude_environment() {
    std::vector<platform::EnvOverride> env;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        const auto equals = text.find('=');
        // An entry with no equals sign, or with nothing before it, has no name to list.
        if (equals == std::string_view::npos || equals == 0) continue;
        std::string name(text.substr(0, equals));
        if (!kept_for_claude(name)) env.emplace_back(std::move(name), std::nullopt);
    }
    // These come after the loop because it lists both names for removal when the user has set
    // them.
    env.emplace_back("FORCE_COLOR", "0");
    env.emplace_back("NO_COLOR", "1");
    return env;
}

platform::ProcessOptions child_options(const std::string& program, std::vector<std::string> args) {
    platform::ProcessOptions options;
    options.program = program;
    options.args = std::move(args);
    options.env = claude_environment();
    return options;
}

// An empty folder of this user's for a run that needs no repository: the
// program reads instruction files (CLAUDE.md) from its working folder and the
// folders above it, so it never starts in the desktop program's own folder or
// under the shared temporary folder.
class EmptyRunFolder {
public:
    EmptyRunFolder() {
        namespace fs = std::filesystem;
        // A variable that is set but empty counts as unset, so an empty XDG_CACHE_HOME falls
        // through to HOME.
        const char* cache = std::getenv("XDG_CACHE_HOME");
        const char* home = std::getenv("HOME");
        fs::path base = cache && *cache ? fs::path(cache) : home && *home ? fs::path(home) / ".cache" : fs::temp_directory_path();
        base /= "quorvane";
        std::error_code error;
        fs::create_directories(base, error);
        // mkdtemp overwrites the six X in this string and creates the folder for this user alone,
        // so the string must be writable and afterwards holds the real path.
        std::string pattern = (base / "claude-run-XXXXXX").string();
        if (error || !::mkdtemp(pattern.data())) throw CommandFailure("Cannot create an empty folder to run Claude CLI in");
        path_ = pattern;
    }
    ~EmptyRunFolder() {
        // The error code overload keeps the destructor from throwing; a folder that cannot be
        // removed is left behind silently.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    // A copy would remove the folder while the other object still relies on it.
    EmptyRunFolder(const EmptyRunFolder&) = delete;
    EmptyRunFolder& operator=(const EmptyRunFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

std::optional<CliLocation> find_claude_cli() {
    for (const auto& candidate : platform::claude_cli_candidates()) {
        auto options = child_options(candidate, {"--version"});
        options.timeout = probe_timeout.stretched();
        // A candidate that cannot be started throws; catching that here moves the search on to the
        // next one instead of ending it.
        try {
            auto result = platform::run_process(options);
            if (result.exit_code == 0 && !result.timed_out)
                return CliLocation{candidate, std::string(git::trim(git::decode_utf8_lossy(result.stdout_data)))};
        } catch (const platform::ProcessStartError&) {
        }
    }
    return std::nullopt;
}

std::string deny_pattern(std::string_view relative) {
    // Characters a rule could misread (blanks, commas, brackets, glob signs,
    // anything outside ASCII) stand as "*", so the rule covers at least the path.
    std::string pattern;
    // A run of such characters gives one star: "a b,(1).txt" becomes "a*b*1*.txt". Merging them
    // also prevents a "**", which would have a wider meaning in a path pattern.
    for (unsigned char c : relative) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-' || c == '/' || c == '@' || c == '+';
        if (plain) pattern += static_cast<char>(c);
        else if (pattern.empty() || pattern.back() != '*') pattern += '*';
    }
    return pattern;
}

std::vector<std::string> claude_deny_rules(const std::vector<std::string>& ignored,
                                           const std::vector<std::string>& flagged) {
    // The Read rules name the top folder itself, its contents, and the `.git` folders of
    // repositories nested deeper.
    std::vector<std::string> rules{"mcp__*", "Read(./.git)", "Read(./.git/**)", "Read(**/.git/**)"};
    std::vector<std::string> paths = ignored;
    paths.insert(paths.end(), flagged.begin(), flagged.end());
    for (const auto& path : paths) {
        const std::string pattern = deny_pattern(path);
        rules.push_back("Read(./" + pattern + ")");
        if (pattern.ends_with('/')) rules.push_back("Read(./" + pattern + "**)");
    }
    return rules;
}

std::vector<std::string> claude_tool_args(std::vector<std::string> args, const std::string& repo_root,
                                          const std::vector<std::string>& flagged) {
    auto ignored = git::list_ignored_paths(repo_root);
    // Without the list the program could read what the review's own tools refuse.
    if (!ignored) throw CommandFailure("Cannot list the gitignored files to keep them from the review: " + ignored.error());
    // "--disallowedTools" must stay last here, because the rules pushed after it are its values,
    // one argument each.
    for (const char* arg : {"--tools", "Read,Grep,Glob", "--permission-mode", "dontAsk", "--no-session-persistence",
                            "--setting-sources", "user", "--strict-mcp-config", "--disallowedTools"})
        args.emplace_back(arg);
    for (auto& rule : claude_deny_rules(ignored.value(), flagged)) args.push_back(std::move(rule));
    return args;
}

// No repository is consulted, so there are no path rules to build and no listing that could fail.
std::vector<std::string> claude_no_tool_args(std::vector<std::string> args) {
    for (const char* arg : {"--tools", "", "--disallowedTools", "mcp__*", "--permission-mode", "dontAsk",
                            "--no-session-persistence", "--setting-sources", "user", "--strict-mcp-config"})
        args.emplace_back(arg);
    return args;
}

void validate_model_arg(const std::string& model) {
    // The explicit length 3 keeps the NUL in the search set; without it the string would end after
    // the CR.
    if (model.empty() || model.front() == '-' || model.find_first_of(std::string("\n\r\0", 3)) != std::string::npos)
        throw CommandFailure("Invalid model");
}

// The first matching group wins, so the order matters: "Unauthorized: connection closed" asks the
// user to sign in and does not blame the network.
std::string classify_cli_error(std::string_view text) {
    const std::string l = lower(text);
    auto any = [&](std::initializer_list<const char*> needles) {
        return std::any_of(needles.begin(), needles.end(), [&](const char* n) { return l.find(n) != std::string::npos; });
    };
    if (any({"command not found", "not recognized"}))
        return "Claude Code CLI is not installed. Install with: npm install -g @anthropic-ai/claude-code";
    if (any({"not authenticated", "please log in", "unauthorized", "not logged in"}))
        return "Please authenticate Claude Code first. Click 'Authenticate' to sign in.";
    if (any({"rate limit", "429"})) return "Rate limited. Please wait a moment before trying again.";
    if (any({"timeout"})) return "Request timed out. Try a smaller prompt or increase timeout in settings.";
    if (any({"network", "connection"})) return "Network error. Please check your internet connection.";
    // The unmatched text is shown from the input, not from the lower-case copy used for searching.
    return "CLI error: " + std::string(git::trim(git::decode_utf8_lossy(text)));
}

// `run.cli` is dereferenced at once and must point to a location found earlier.
platform::ProcessResult run_claude(const ClaudeRun& run) {
    auto options = child_options(run.cli->path, run.args);
    // Declared outside the run so that the folder lasts until the program has ended and is removed
    // on every way out, a throw included.
    std::optional<EmptyRunFolder> empty;
    if (run.working_dir.empty()) empty.emplace();
    options.working_dir = empty ? empty->path() : run.working_dir;
    options.stdin_data = run.input;
    if (run.timeout.count() > 0) options.timeout = run.timeout;
    options.cancel = run.cancel;
    // The program's answer is complete when it exits: a process it started and
    // left holding its output must not keep the command waiting until the deadline.
    options.end_when_child_exits = true;
    // Holds the unfinished end of the output between chunks. A chunk may stop inside a line or
    // even inside a UTF-8 character, so decoding waits for the complete line.
    std::string pending;
    if (run.on_line) {
        options.on_stdout = [&](std::string_view chunk) {
            pending.append(chunk);
            std::size_t start = 0;
            // For the chunks "ab\ncd" and "e\r\nf" the callback gets "ab", then "cde", and "f"
            // stays pending.
            for (std::size_t newline; (newline = pending.find('\n', start)) != std::string::npos; start = newline + 1) {
                std::string_view line(pending.data() + start, newline - start);
                if (line.ends_with('\r')) line.remove_suffix(1);
                run.on_line(git::decode_utf8_lossy(line));
            }
            // The line views point into `pending`, so the finished lines are erased together after
            // the loop and not one by one within it.
            pending.erase(0, start);
        };
    }
    platform::ProcessResult result;
    try {
        result = platform::run_process(options);
    } catch (const platform::ProcessStartError& error) {
        throw CommandFailure(std::string("Failed to start Claude CLI: ") + error.what());
    }
    // A last line without a line feed is still delivered. After a timeout or a cancel it may be
    // cut off midway, so it is dropped.
    if (run.on_line && !pending.empty() && !result.timed_out && !result.cancelled) {
        if (pending.ends_with('\r')) pending.pop_back();
        run.on_line(git::decode_utf8_lossy(pending));
    }
    return result;
}

// Standard error holding only blanks counts as silent. Otherwise it is returned untrimmed, since
// classify_cli_error trims what it shows.
std::string failure_text(const platform::ProcessResult& result, std::string_view fallback) {
    std::string err = git::decode_utf8_lossy(result.stderr_data);
    if (!git::trim(err).empty()) return err;
    return std::string(fallback);
}

}  // namespace quorvane::commands
