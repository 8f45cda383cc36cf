#include "git/repository_programs.hpp"

#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

#include "git/runner.hpp"
#include "git/text.hpp"
#include "platform/file_status.hpp"

namespace quorvane::git {
namespace {

thread_local bool writing_thread = false;

// Git LFS's own filter commands, as `git lfs install --local` writes them: a
// repository's own configuration may name these, and nothing else.
bool is_git_lfs_filter(const std::string& key, const std::optional<std::string>& value) {
    if (!value) return false;
    if (key.ends_with(".clean")) return *value == "git-lfs clean -- %f";
    if (key.ends_with(".smudge")) return *value == "git-lfs smudge -- %f" || *value == "git-lfs smudge --skip -- %f";
    return *value == "git-lfs filter-process" || *value == "git-lfs filter-process --skip";
}

bool is_true_boolean(const std::optional<std::string>& value) {
    if (!value) return true;
    std::string lower;
    for (char c : *value) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return lower == "true" || lower == "yes" || lower == "on" || lower == "1";
}

// What identifies one version of the repository's own configuration files;
// empty when it cannot be told cheaply (a ".git" file: the configuration lives
// elsewhere), so the configuration is read again every time.
std::string config_stamp(const std::string& repo) {
    std::string git_dir = repo;
    if (!git_dir.empty() && git_dir.back() != '/') git_dir += '/';
    git_dir += ".git";
    if (!platform::is_directory(git_dir)) return {};
    std::string stamp;
    for (const char* name : {"/config", "/config.worktree"}) {
        if (auto file = platform::file_stamp(git_dir + name))
            stamp += std::to_string(file->identity) + ':' + std::to_string(file->size) + ':' +
                     std::to_string(file->modified_seconds) + '.' + std::to_string(file->modified_nanoseconds) + ';';
        else
            stamp += "-;";
    }
    return stamp;
}

std::vector<std::pair<std::string, std::string>> query_overrides(const std::string& repo) {
    GitRunOptions options;
    options.config_args = false;
    options.pathspecs = Pathspecs::glob;
    options.guard_repository_programs = false;  // this read decides that environment
    options.accepted_exit_codes = {0, 1};        // 1: none of these keys is set
    auto result = run_git_child(repo,
                                {"config", "--show-scope", "-z", "--get-regexp",
                                 "^(core\\.fsmonitor|filter\\..+\\.(clean|smudge|process)|lfs\\.customtransfer\\..+\\.path|"
                                 "lfs\\.standalonetransferagent)$"},
                                options);
    // A start failure: the git child that follows fails to start as well.
    if (!result || result->exit_code != 0) return reading_overrides({});
    return reading_overrides(parse_scoped_config(result->out));
}

struct CachedOverrides {
    std::string stamp;
    std::vector<std::pair<std::string, std::string>> overrides;
};

std::vector<std::pair<std::string, std::string>> overrides_for(const std::string& repo) {
    static std::mutex mutex;
    static std::map<std::string, CachedOverrides> cache;
    std::string stamp = config_stamp(repo);
    if (!stamp.empty()) {
        std::lock_guard lock(mutex);
        if (auto found = cache.find(repo); found != cache.end() && found->second.stamp == stamp)
            return found->second.overrides;
    }
    auto overrides = query_overrides(repo);
    if (!stamp.empty()) {
        std::lock_guard lock(mutex);
        if (cache.size() >= 256) cache.clear();
        cache[repo] = {stamp, overrides};
    }
    return overrides;
}

}  // namespace

WritingCommand::WritingCommand() : outer_(!writing_thread) { writing_thread = true; }
WritingCommand::~WritingCommand() {
    if (outer_) writing_thread = false;
}

bool in_writing_command() { return writing_thread; }

std::vector<ConfigEntry> parse_scoped_config(std::string_view output) {
    std::vector<ConfigEntry> entries;
    std::size_t at = 0;
    while (at < output.size()) {
        std::size_t scope_end = output.find('\0', at);
        if (scope_end == std::string_view::npos) break;
        std::size_t entry_end = output.find('\0', scope_end + 1);
        if (entry_end == std::string_view::npos) entry_end = output.size();
        std::string_view entry = output.substr(scope_end + 1, entry_end - scope_end - 1);
        ConfigEntry parsed{std::string(output.substr(at, scope_end - at)), std::string(entry), std::nullopt};
        if (auto newline = entry.find('\n'); newline != std::string_view::npos) {
            parsed.key = std::string(entry.substr(0, newline));
            parsed.value = std::string(entry.substr(newline + 1));
        }
        entries.push_back(std::move(parsed));
        at = entry_end + 1;
    }
    return entries;
}

std::vector<std::pair<std::string, std::string>> reading_overrides(const std::vector<ConfigEntry>& entries) {
    std::vector<std::pair<std::string, std::string>> overrides = {{"core.hooksPath", "/dev/null"}};
    const ConfigEntry* fsmonitor = nullptr;
    std::set<std::string> own_filters;
    for (const auto& entry : entries) {
        if (entry.key == "core.fsmonitor") fsmonitor = &entry;  // the last one counts
        bool own = entry.scope == "local" || entry.scope == "worktree";
        if (own && entry.key.starts_with("filter.") && !is_git_lfs_filter(entry.key, entry.value)) {
            std::size_t last_dot = entry.key.rfind('.');
            if (last_dot > 7) own_filters.insert(entry.key.substr(7, last_dot - 7));
        }
        // Git LFS runs these programs when it fetches an object (as a smudge filter may).
        if (own && entry.key.starts_with("lfs.")) overrides.emplace_back(entry.key, "");
    }
    // git's own daemon (true) runs no configured program; any other value names one.
    if (fsmonitor && !is_true_boolean(fsmonitor->value)) overrides.emplace_back("core.fsmonitor", "false");
    for (const auto& name : own_filters) {
        // An empty command is no filter at all; "required" would turn that into a failure.
        for (const char* part : {"clean", "smudge", "process"}) overrides.emplace_back("filter." + name + "." + part, "");
        overrides.emplace_back("filter." + name + ".required", "false");
    }
    return overrides;
}

std::vector<platform::EnvOverride> repository_program_environment(const std::string& repo) {
    if (writing_thread) return {};
    std::vector<platform::EnvOverride> env = {{"GIT_OPTIONAL_LOCKS", "0"}};
    // Appended after any settings the program's own environment passes to git.
    std::size_t first = 0;
    if (const char* count = std::getenv("GIT_CONFIG_COUNT")) first = std::strtoul(count, nullptr, 10);
    auto overrides = overrides_for(repo);
    for (std::size_t i = 0; i < overrides.size(); ++i) {
        env.emplace_back("GIT_CONFIG_KEY_" + std::to_string(first + i), overrides[i].first);
        env.emplace_back("GIT_CONFIG_VALUE_" + std::to_string(first + i), overrides[i].second);
    }
    env.emplace_back("GIT_CONFIG_COUNT", std::to_string(first + overrides.size()));
    return env;
}

}  // namespace quorvane::git
