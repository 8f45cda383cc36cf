#include "git/inherited_environment.hpp"

namespace quorvane::git {
namespace {

using enum EnvironmentUse;

constexpr EnvironmentVariable variables[] = {
    // Which repository, work tree, index, objects, refs and history.
    {"GIT_DIR", where},
    {"GIT_WORK_TREE", where},
    {"GIT_COMMON_DIR", where},
    {"GIT_INDEX_FILE", where},
    {"GIT_OBJECT_DIRECTORY", where},
    {"GIT_ALTERNATE_OBJECT_DIRECTORIES", where},
    {"GIT_NAMESPACE", where},
    {"GIT_CEILING_DIRECTORIES", where},
    {"GIT_DISCOVERY_ACROSS_FILESYSTEM", where},
    {"GIT_GRAFT_FILE", where},
    {"GIT_SHALLOW_FILE", where},
    {"GIT_REPLACE_REF_BASE", where},
    {"GIT_NO_REPLACE_OBJECTS", where},
    {"GIT_PREFIX", where},
    {"GIT_INTERNAL_SUPER_PREFIX", where},
    {"GIT_IMPLICIT_WORK_TREE", where},
    {"GIT_QUARANTINE_PATH", where},
    {"GIT_ATTR_SOURCE", where},
    // A file `git config` reads in place of the repository's configuration.
    {"GIT_CONFIG", where},
    // How paths are matched and output is worded and written: the program's own choice.
    {"GIT_LITERAL_PATHSPECS", output},
    {"GIT_GLOB_PATHSPECS", output},
    {"GIT_NOGLOB_PATHSPECS", output},
    {"GIT_ICASE_PATHSPECS", output},
    {"GIT_FLUSH", output},
    {"GIT_OPTIONAL_LOCKS", output},
    {"GIT_TERMINAL_PROMPT", output},
    {"GIT_DIFF_OPTS", output},
    {"GIT_DIFF_PATH_COUNTER", output},
    {"GIT_DIFF_PATH_TOTAL", output},
    {"GIT_PRINT_SHA1_ELLIPSIS", output},
    {"GIT_MERGE_VERBOSITY", output},
    {"GIT_MERGE_AUTOEDIT", output},
    {"GIT_REDIRECT_STDIN", output},
    {"GIT_REDIRECT_STDOUT", output},
    {"GIT_REDIRECT_STDERR", output},
    {"GIT_REFLOG_ACTION", output},
    {"GIT_REF_PARANOIA", output},
    {"GIT_GUITOOL", output},
    {"GIT_PUSH_CERT_NONCE", output},
    {"GIT_PUSH_CERT_NONCE_SLOP", output},
    {"GIT_PUSH_CERT_NONCE_STATUS", output},
    // Programs and transports.
    {"GIT_EXEC_PATH", program},
    {"GIT_EXTERNAL_DIFF", program},
    {"GIT_EDITOR", program},
    {"GIT_SEQUENCE_EDITOR", program},
    {"GIT_PAGER", program},
    {"GIT_ASKPASS", program},
    {"SSH_ASKPASS", program},
    {"GIT_SSH", program},
    {"GIT_SSH_COMMAND", program},
    {"GIT_SSH_VARIANT", program},
    {"GIT_PROXY_COMMAND", program},
    {"GIT_ALLOW_PROTOCOL", program},
    {"GIT_PROTOCOL", program},
    {"GIT_PROTOCOL_FROM_USER", program},
    {"GIT_SSL_*", program},
    {"GIT_HTTP_*", program},
    {"GIT_PROXY_SSL_*", program},
    {"GIT_CURL_*", program},
    // The user's identity, configuration, preferences and traces.
    {"GIT_AUTHOR_NAME", user},
    {"GIT_AUTHOR_EMAIL", user},
    {"GIT_AUTHOR_DATE", user},
    {"GIT_COMMITTER_NAME", user},
    {"GIT_COMMITTER_EMAIL", user},
    {"GIT_COMMITTER_DATE", user},
    // Configuration from the environment; a reading git's neutral values come
    // after it (git/repository_programs.hpp).
    {"GIT_CONFIG_GLOBAL", user},
    {"GIT_CONFIG_SYSTEM", user},
    {"GIT_CONFIG_NOSYSTEM", user},
    {"GIT_CONFIG_PARAMETERS", user},
    {"GIT_CONFIG_COUNT", user},
    {"GIT_CONFIG_KEY_*", user},
    {"GIT_CONFIG_VALUE_*", user},
    {"GIT_TRACE*", user},
    {"GIT_PROGRESS_DELAY", user},
    {"GIT_DEFAULT_HASH", user},
    {"GIT_INDEX_VERSION", user},
    {"GIT_NOTES_REF", user},
    {"GIT_NOTES_DISPLAY_REF", user},
    {"GIT_NOTES_REWRITE_MODE", user},
    {"GIT_NOTES_REWRITE_REF", user},
    // Git LFS's own switches (what to skip, where to report progress); a reading
    // git gets GIT_LFS_SKIP_SMUDGE=1 after them.
    {"GIT_LFS_*", user},
};

bool matches(std::string_view pattern, std::string_view name) {
    if (pattern.ends_with('*')) return name.starts_with(pattern.substr(0, pattern.size() - 1));
    return name == pattern;
}

}  // namespace

std::span<const EnvironmentVariable> git_environment_variables() { return variables; }

const EnvironmentVariable* git_environment_variable(std::string_view name) {
    // An exact name wins over a prefix ("GIT_CONFIG" is not "GIT_CONFIG_*").
    for (const auto& variable : variables)
        if (variable.name == name) return &variable;
    for (const auto& variable : variables)
        if (variable.name.ends_with('*') && matches(variable.name, name)) return &variable;
    return nullptr;
}

std::vector<platform::EnvOverride> inherited_environment_removals(const char* const* environment, bool reading) {
    std::vector<platform::EnvOverride> removals;
    for (; environment && *environment; ++environment) {
        std::string_view entry(*environment);
        std::string_view name = entry.substr(0, entry.find('='));
        const EnvironmentVariable* known = git_environment_variable(name);
        bool keep;
        if (!known) keep = !name.starts_with("GIT_") || !reading;
        else if (known->use == program) keep = !reading;
        else keep = known->use == user;
        if (!keep) removals.emplace_back(std::string(name), std::nullopt);
    }
    return removals;
}

}  // namespace quorvane::git
