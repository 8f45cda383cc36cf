#include "git/repository_programs.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "git/index_gitlinks.hpp"
#include "git/program_settings.hpp"
#include "git/submodule_git_folders.hpp"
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

struct RepositoryConfiguration {
    std::vector<ConfigEntry> entries;
    // Every file the entries came from and every file an include names, there or
    // not yet: a change to any of them can change what git reads.
    std::vector<std::string> files;
};

bool is_include(const std::string& key) {
    return key == "include.path" || (key.starts_with("includeif.") && key.ends_with(".path"));
}

// Where an include leads, as git resolves it: "~/" from HOME, a relative path
// from the folder of the file that names it.
std::string include_target(const std::string& value, const std::filesystem::path& folder) {
    if (value.starts_with("~/"))
        if (const char* home = std::getenv("HOME")) return (std::filesystem::path(home) / value.substr(2)).string();
    std::filesystem::path path(value);
    if (path.is_relative()) path = folder / path;
    return path.lexically_normal().string();
}

// The configuration of one git folder as a git of that folder reads it: its
// own file, its worktree's, and every file included under the conditions
// (gitdir:, onbranch:, hasconfig:) as that git evaluates them. A submodule's
// file read from the superproject would evaluate them for the wrong folder.
void read_configuration_of(const std::string& git_dir, const std::string& work_tree, RepositoryConfiguration& read) {
    auto listing = run_in_git_folder(git_dir, work_tree, {"config", "--show-scope", "--show-origin", "--includes", "-z", "--list"});
    if (!listing) return;
    const std::filesystem::path ran_in = work_tree.empty() ? git_dir : work_tree;
    for (auto& entry : parse_config_listing(*listing, true)) {
        if (entry.scope != "local" && entry.scope != "worktree") continue;
        std::filesystem::path folder = git_dir;
        if (entry.origin.starts_with("file:")) {
            std::filesystem::path file(entry.origin.substr(5));
            if (file.is_relative()) file = ran_in / file;
            read.files.push_back(file.lexically_normal().string());
            folder = file.parent_path();
        }
        if (entry.value && is_include(entry.key)) read.files.push_back(include_target(*entry.value, folder));
        read.entries.push_back(std::move(entry));
    }
}

std::string config_stamp(const std::vector<std::string>& files) {
    std::string stamp;
    for (const auto& name : files) {
        stamp += name + '=';
        // Of an index only its submodule entries count: staging files keeps what git runs.
        std::optional<std::vector<std::string>> links;
        if (name.ends_with("/index")) links = index_gitlinks(name);
        if (links) {
            stamp += "gitlinks";
            for (const auto& link : *links) stamp += ':' + link;
            stamp += ';';
        } else if (auto file = platform::file_stamp(name))
            stamp += std::to_string(file->identity) + ':' + std::to_string(file->size) + ':' +
                     std::to_string(file->modified_seconds) + '.' + std::to_string(file->modified_nanoseconds) + ';';
        else
            stamp += "-;";
    }
    return stamp;
}

struct CachedOverrides {
    std::vector<std::string> files;
    std::string stamp;
    std::vector<std::pair<std::string, std::string>> overrides;
};

std::vector<std::pair<std::string, std::string>> overrides_for(const RepositoryPin& pin) {
    static std::mutex mutex;
    static std::map<std::string, CachedOverrides> cache;
    std::vector<std::string> known_files;
    std::string known_stamp;
    {
        std::lock_guard lock(mutex);
        if (auto found = cache.find(pin.git_dir); found != cache.end()) {
            known_files = found->second.files;
            known_stamp = found->second.stamp;
        }
    }
    if (!known_files.empty() && config_stamp(known_files) == known_stamp) {
        std::lock_guard lock(mutex);
        if (auto found = cache.find(pin.git_dir); found != cache.end() && found->second.stamp == known_stamp)
            return found->second.overrides;
    }
    // The repository's own configuration and that of every git folder a reading
    // git may enter from it.
    const auto folders = submodule_git_folders(pin);
    RepositoryConfiguration read;
    read_configuration_of(pin.git_dir, pin.work_tree, read);
    for (const auto& folder : folders) read_configuration_of(folder.git_dir, folder.work_tree, read);
    std::vector<std::string> files = {pin.common_dir + "/config", pin.git_dir + "/config.worktree", pin.git_dir + "/HEAD"};
    for (auto& file : submodule_folder_files(pin, folders)) files.push_back(std::move(file));
    files.insert(files.end(), read.files.begin(), read.files.end());
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    auto overrides = reading_overrides(read.entries);
    std::string stamp = config_stamp(files);
    std::lock_guard lock(mutex);
    if (cache.size() >= 256) cache.clear();
    cache[pin.git_dir] = {std::move(files), std::move(stamp), overrides};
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

std::string config_parameter(std::string_view key, std::string_view value) {
    // git's own quoting of GIT_CONFIG_PARAMETERS: 'key'='value', a quote as '\'' and
    // an exclamation mark as '\!'.
    auto quoted = [](std::string_view text) {
        std::string out = "'";
        for (char c : text) {
            if (c == '\'' || c == '!') out += std::string("'\\") + c + "'";
            else out += c;
        }
        return out + "'";
    };
    return quoted(key) + "=" + quoted(value);
}

std::vector<platform::EnvOverride> repository_program_environment(const RepositoryPin& pin) {
    if (writing_thread) return {};
    std::vector<platform::EnvOverride> env = {
        {"GIT_OPTIONAL_LOCKS", "0"},
        // An empty list allows no protocol, whatever the configuration says.
        {"GIT_ALLOW_PROTOCOL", ""},
        // Set but empty: git asks neither core.askPass nor SSH_ASKPASS.
        {"GIT_ASKPASS", ""},
        // Git LFS shows what it has locally and fetches nothing.
        {"GIT_LFS_SKIP_SMUDGE", "1"},
    };
    // The neutral values go last in GIT_CONFIG_PARAMETERS, which git reads after
    // every configuration file and after GIT_CONFIG_COUNT's entries, so that
    // nothing the program inherited comes after them.
    std::string parameters;
    if (const char* inherited = std::getenv("GIT_CONFIG_PARAMETERS")) parameters = inherited;
    for (const auto& [key, value] : overrides_for(pin)) {
        if (!parameters.empty()) parameters += ' ';
        parameters += config_parameter(key, value);
    }
    env.emplace_back("GIT_CONFIG_PARAMETERS", std::move(parameters));
    return env;
}

}  // namespace quorvane::git
