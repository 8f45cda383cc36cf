#include "git/repository_programs.hpp"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "git/program_settings.hpp"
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
    if (key.ends_with(".process")) return *value == "git-lfs filter-process" || *value == "git-lfs filter-process --skip";
    return key.ends_with(".required");
}

bool has_placeholder(std::string_view pattern) { return pattern.find_first_of("<*") != std::string_view::npos; }

// "filter.<driver>.clean" -> "filter." + subsection + ".clean".
std::string with_subsection(std::string_view pattern, std::string_view subsection) {
    std::size_t open = pattern.find('<');
    std::size_t close = pattern.find('>', open);
    return std::string(pattern.substr(0, open)) + std::string(subsection) + std::string(pattern.substr(close + 1));
}

// The subsection of a three-part key ("filter.a.b.clean" -> "a.b").
std::string subsection_of(const std::string& key) {
    std::size_t first = key.find('.');
    std::size_t last = key.rfind('.');
    if (first == std::string::npos || last <= first) return {};
    return key.substr(first + 1, last - first - 1);
}

class Overrides {
public:
    void add(std::string key, std::string value) {
        if (seen_.insert(key).second) list_.emplace_back(std::move(key), std::move(value));
    }
    std::vector<std::pair<std::string, std::string>> take() { return std::move(list_); }

private:
    std::set<std::string> seen_;
    std::vector<std::pair<std::string, std::string>> list_;
};

// The configuration files a reading git of this repository reads besides the
// user's: its own, its worktree's, and every submodule's git folder's
// (modules/<name>/config, nested for submodules of submodules).
std::vector<std::string> submodule_configs(const RepositoryPin& pin) {
    namespace fs = std::filesystem;
    std::vector<std::string> configs;
    std::error_code error;
    fs::recursive_directory_iterator walk(fs::path(pin.common_dir) / "modules", fs::directory_options::none, error);
    constexpr std::size_t most_files = 20000;
    for (std::size_t seen = 0; !error && walk != fs::recursive_directory_iterator() && seen < most_files; ++seen) {
        const auto& entry = *walk;
        std::string name = entry.path().filename().string();
        // A submodule's git folder holds objects and refs that are no configuration.
        if (entry.is_directory(error) && (name == "objects" || name == "refs" || name == "logs" || name == "hooks"))
            walk.disable_recursion_pending();
        else if (name == "config" && entry.is_regular_file(error))
            configs.push_back(entry.path().string());
        walk.increment(error);
    }
    return configs;
}

struct RepositoryConfiguration {
    std::vector<ConfigEntry> entries;
    std::vector<std::string> files;  // every file the entries came from, for the stamp
};

RepositoryConfiguration read_configuration(const std::string& repo, const RepositoryPin& pin) {
    GitRunOptions options;
    options.config_args = false;
    options.guard_repository_programs = false;  // this read decides that environment
    RepositoryConfiguration read;
    auto collect = [&](const GitArgs& args, bool scoped) {
        auto result = run_git_child(repo, args, options);
        if (!result || !result->accepted) return;
        for (auto& entry : parse_config_listing(result->out, scoped)) {
            if (entry.scope != "local" && entry.scope != "worktree") continue;
            if (entry.origin.starts_with("file:")) {
                std::filesystem::path file(entry.origin.substr(5));
                if (file.is_relative()) file = std::filesystem::path(repo) / file;
                read.files.push_back(file.lexically_normal().string());
            }
            read.entries.push_back(std::move(entry));
        }
    };
    collect({"config", "--show-scope", "--show-origin", "--includes", "-z", "--list"}, true);
    for (const auto& file : submodule_configs(pin))
        collect({"config", "--file", file, "--includes", "--show-origin", "-z", "--list"}, false);
    return read;
}

// What identifies one version of the files that configure the repository: its
// own, the submodules' and every file they included when last read.
std::string config_stamp(const RepositoryPin& pin, const std::vector<std::string>& included) {
    std::set<std::string> files(included.begin(), included.end());
    files.insert(pin.common_dir + "/config");
    files.insert(pin.git_dir + "/config.worktree");
    for (auto& file : submodule_configs(pin)) files.insert(std::move(file));
    std::string stamp;
    for (const auto& name : files) {
        stamp += name + '=';
        if (auto file = platform::file_stamp(name))
            stamp += std::to_string(file->identity) + ':' + std::to_string(file->size) + ':' +
                     std::to_string(file->modified_seconds) + '.' + std::to_string(file->modified_nanoseconds) + ';';
        else
            stamp += "-;";
    }
    return stamp;
}

struct CachedOverrides {
    std::string stamp;
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::string>> overrides;
};

std::vector<std::pair<std::string, std::string>> overrides_for(const std::string& repo, const RepositoryPin& pin) {
    static std::mutex mutex;
    static std::map<std::string, CachedOverrides> cache;
    std::vector<std::string> known_files;
    {
        std::lock_guard lock(mutex);
        if (auto found = cache.find(pin.git_dir); found != cache.end()) known_files = found->second.files;
    }
    std::string stamp = config_stamp(pin, known_files);
    {
        std::lock_guard lock(mutex);
        if (auto found = cache.find(pin.git_dir); found != cache.end() && found->second.stamp == stamp)
            return found->second.overrides;
    }
    auto configuration = read_configuration(repo, pin);
    auto overrides = reading_overrides(configuration.entries);
    std::string read_stamp = config_stamp(pin, configuration.files);
    std::lock_guard lock(mutex);
    if (cache.size() >= 256) cache.clear();
    cache[pin.git_dir] = {read_stamp, std::move(configuration.files), overrides};
    return overrides;
}

}  // namespace

WritingCommand::WritingCommand() : outer_(!writing_thread) { writing_thread = true; }
WritingCommand::~WritingCommand() {
    if (outer_) writing_thread = false;
}

ReadingCommand::ReadingCommand() : was_writing_(writing_thread) { writing_thread = false; }
ReadingCommand::~ReadingCommand() { writing_thread = was_writing_; }

bool in_writing_command() { return writing_thread; }

std::vector<ConfigEntry> parse_config_listing(std::string_view output, bool scoped, std::string_view file_scope) {
    std::vector<ConfigEntry> entries;
    std::size_t at = 0;
    auto field = [&]() -> std::optional<std::string_view> {
        std::size_t end = output.find('\0', at);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view text = output.substr(at, end - at);
        at = end + 1;
        return text;
    };
    while (at < output.size()) {
        ConfigEntry parsed{std::string(file_scope), {}, std::nullopt};
        if (scoped) {
            auto scope = field();
            if (!scope) break;
            parsed.scope = std::string(*scope);
        }
        auto origin = field();
        if (!origin) break;
        parsed.origin = std::string(*origin);
        std::size_t end = output.find('\0', at);
        if (end == std::string_view::npos) end = output.size();
        std::string_view entry = output.substr(at, end - at);
        at = end + 1;
        if (auto newline = entry.find('\n'); newline != std::string_view::npos) {
            parsed.key = std::string(entry.substr(0, newline));
            parsed.value = std::string(entry.substr(newline + 1));
        } else {
            parsed.key = std::string(entry);
        }
        entries.push_back(std::move(parsed));
    }
    return entries;
}

std::vector<std::pair<std::string, std::string>> reading_overrides(const std::vector<ConfigEntry>& entries) {
    Overrides overrides;
    for (const auto& setting : program_settings()) {
        if (!setting.neutral) continue;
        std::string neutral(*setting.neutral);
        if (!has_placeholder(setting.pattern)) {
            overrides.add(std::string(setting.pattern), neutral);
        } else if (setting.pattern == "gpg.<format>.program") {
            for (auto format : known_signature_formats()) overrides.add(with_subsection(setting.pattern, format), neutral);
        } else if (setting.pattern == "protocol.<name>.allow") {
            for (auto protocol : known_protocols()) overrides.add(with_subsection(setting.pattern, protocol), neutral);
        }
    }
    // The drivers and agents the repository's own files name; Git LFS's
    // standard filter lines run the user's own git-lfs.
    std::set<std::string> filters;
    for (const auto& entry : entries) {
        if (entry.scope != "local" && entry.scope != "worktree") continue;
        const ProgramSetting* setting = program_setting_for(entry.key);
        if (!setting || !setting->neutral || !has_placeholder(setting->pattern)) continue;
        if (entry.key.starts_with("filter.")) {
            if (!is_git_lfs_filter(entry.key, entry.value)) filters.insert(subsection_of(entry.key));
            continue;
        }
        overrides.add(entry.key, std::string(*setting->neutral));
    }
    for (const auto& name : filters) {
        // An empty command is no filter at all; "required" would turn that into a failure.
        for (const char* part : {"clean", "smudge", "process"}) overrides.add("filter." + name + "." + part, "");
        overrides.add("filter." + name + ".required", "false");
    }
    return overrides.take();
}

std::vector<platform::EnvOverride> repository_program_environment(const std::string& repo, const RepositoryPin& pin) {
    if (writing_thread) return {};
    std::vector<platform::EnvOverride> env = {
        {"GIT_OPTIONAL_LOCKS", "0"},
        // An empty list allows no protocol, whatever the configuration says.
        {"GIT_ALLOW_PROTOCOL", ""},
        // Set but empty: git asks neither core.askPass nor SSH_ASKPASS.
        {"GIT_ASKPASS", ""},
        {"SSH_ASKPASS", std::nullopt},
        {"GIT_SSH", std::nullopt},
        {"GIT_SSH_COMMAND", std::nullopt},
        {"GIT_EXTERNAL_DIFF", std::nullopt},
        // Git LFS shows what it has locally and fetches nothing.
        {"GIT_LFS_SKIP_SMUDGE", "1"},
    };
    // Appended after any settings the program's own environment passes to git.
    std::size_t first = 0;
    if (const char* count = std::getenv("GIT_CONFIG_COUNT")) first = std::strtoul(count, nullptr, 10);
    auto overrides = overrides_for(repo, pin);
    for (std::size_t i = 0; i < overrides.size(); ++i) {
        env.emplace_back("GIT_CONFIG_KEY_" + std::to_string(first + i), overrides[i].first);
        env.emplace_back("GIT_CONFIG_VALUE_" + std::to_string(first + i), overrides[i].second);
    }
    env.emplace_back("GIT_CONFIG_COUNT", std::to_string(first + overrides.size()));
    return env;
}

}  // namespace quorvane::git
