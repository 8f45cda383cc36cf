/*
 * Lists a repository's submodules by joining the output of two git reads, and runs init and update
 * on them. For the list, the status lines and the .gitmodules settings are parsed apart, matched
 * by path, and each result is then checked for local changes by a git run in its own folder. Init
 * and update share one runner, which puts an optional path behind "--" and, when it is given a
 * network control, looks at the submodules already set up before git starts. The parsers and the
 * join work on plain values and touch no repository.
 */
#include "git/submodule.hpp"

#include <fmt/format.h>

#include <filesystem>

#include "git/checked_run.hpp"
#include "git/checks.hpp"
#include "git/network.hpp"
#include "git/repository_pin.hpp"
#include "git/repository_refusal.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

// Standard output of a run, or empty text when git failed or could not start:
// the listing turns every git failure into missing data.
std::string output_or_empty(const std::string& repo, const GitArgs& args) {
    auto result = run_git_child(repo, args);
    return result && result->accepted ? result->text() : std::string();
}

bool submodule_is_dirty(const std::string& repo, const Submodule& submodule) {
    // A submodule that is not set up has no checkout to compare, so no git is started for it.
    if (submodule.status == "uninitialized") return false;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(repo) / submodule.path;
    if (!std::filesystem::exists(folder, ec)) return false;
    // Porcelain status prints a line per changed or untracked path, so text left after trimming
    // means dirty. A failed run gives empty text and counts as not dirty.
    return !trim(output_or_empty(folder.string(), {"status", "--porcelain"})).empty();
}

// git runs inside each submodule an update reaches with the submodule's own
// layout, not pinned to it: one whose git folder leads elsewhere would be
// checked out there. Every submodule already set up is looked at first, as the
// program looks at a folder before it runs git there.
void check_submodule_layouts(const std::string& repo, const std::optional<std::string>& submodule_path) {
    for (const auto& line : parse_submodule_status(output_or_empty(repo, {"submodule", "status", "--recursive"}))) {
        if (line.state == '-') continue;  // not set up: the update clones it into place
        // The slash keeps sibling names apart: for "libs/a", "libs/a/b" is looked at and "libs/ab"
        // is skipped. Nested submodules count because the update recurses into them.
        if (submodule_path && line.path != *submodule_path && !line.path.starts_with(*submodule_path + "/")) continue;
        const std::string folder = (std::filesystem::path(repo) / line.path).string();
        auto pinned = pin_repository(folder);
        if (!pinned.pin && !pinned.refusal.empty())
            throw GitError(repository_refusal(RepositoryRefusal::submodule_not_updated, line.path, pinned.refusal));
    }
}

// A submodule update clones and fetches: it runs under the network control.
Status submodule_command(const std::string& repo, GitArgs args, const std::optional<std::string>& submodule_path,
                         const NetworkControl* network = nullptr) {
    return checked([&] {
        if (submodule_path) {
            // The path is checked before it joins the arguments, and the "--" makes git read it as
            // a path even when it starts with a dash.
            check(guard_repo_relative_path(*submodule_path));
            args.push_back("--");
            args.push_back(*submodule_path);
        }
        if (network) {
            check_submodule_layouts(repo, submodule_path);
            run_network_ok(repo, args, *network);
        }
        else run_ok(repo, args);
    });
}

}  // namespace

std::vector<SubmoduleStatusLine> parse_submodule_status(std::string_view output) {
    std::vector<SubmoduleStatusLine> lines;
    for (std::string_view line : split_lines(output)) {
        if (trim(line).empty()) continue;
        SubmoduleStatusLine entry;
        // The state is taken before trimming, because a blank in the first column is a state of
        // its own: " 1a2b libs/a (v1)" gives ' ', "1a2b" and "libs/a".
        entry.state = line[0];
        std::string_view rest = trim(line.substr(1));
        std::size_t space = rest.find(' ');
        if (space == rest.npos) continue;
        entry.commit = std::string(rest.substr(0, space));
        std::string_view path = rest.substr(space + 1);
        if (auto paren = path.find(" ("); paren != path.npos) path = path.substr(0, paren);
        entry.path = std::string(path);
        lines.push_back(std::move(entry));
    }
    return lines;
}

std::map<std::string, SubmoduleConfig> parse_submodule_config(std::string_view output) {
    std::map<std::string, SubmoduleConfig> entries;
    struct Open {
        std::string name, path, url;
    } open;
    // Runs at each new path line and once after the loop, since only then is the last entry
    // complete. When a path occurs twice, the later entry replaces the earlier.
    auto record = [&] {
        if (!open.name.empty() && !open.path.empty()) entries[open.path] = {open.name, open.url};
    };
    for (std::string_view line : split_lines(output)) {
        // The first '=' ends the key, so a URL may hold more of them.
        std::size_t eq = line.find('=');
        if (eq == line.npos) continue;
        std::string_view key = line.substr(0, eq);
        std::string_view value = line.substr(eq + 1);
        // The name may hold dots itself, so it is what lies between the first dot and the last:
        // "submodule.libs/a.b.path" gives "libs/a.b" and "path".
        std::size_t first_dot = key.find('.');
        std::size_t last_dot = key.rfind('.');
        if (first_dot == key.npos || last_dot == first_dot || key.substr(0, first_dot) != "submodule") continue;
        std::string_view name = key.substr(first_dot + 1, last_dot - first_dot - 1);
        std::string_view property = key.substr(last_dot + 1);
        if (property == "path") {
            record();
            // A new entry starts without a URL: it never inherits the one before it.
            open = {std::string(name), std::string(value), {}};
        } else if (property == "url" && name == open.name) {
            open.url = std::string(value);
        }
    }
    record();
    return entries;
}

Submodule describe_submodule(const SubmoduleStatusLine& line, const std::map<std::string, SubmoduleConfig>& config) {
    Submodule s;
    s.path = line.path;
    // The state decides what the one commit on the line means: for '-' it is the recorded one, for
    // '+' the one checked out. In the default case both agree, so it fills both fields.
    switch (line.state) {
        case '-':
            s.status = "uninitialized";
            s.expected_commit = line.commit;
            break;
        case '+':
            s.status = "modified";
            s.current_commit = line.commit;
            break;
        case 'U':
            s.status = "conflict";
            s.current_commit = line.commit;
            break;
        default:
            s.status = "initialized";
            s.current_commit = line.commit;
            s.expected_commit = line.commit;
    }
    // The settings come from the top .gitmodules only, while the status recurses. A nested
    // submodule therefore finds no entry, takes its path as its name and keeps an empty URL.
    if (auto found = config.find(line.path); found != config.end()) {
        s.name = found->second.name;
        s.url = found->second.url;
    } else {
        s.name = line.path;
    }
    return s;
}

std::vector<Submodule> list_submodules(const std::string& repo) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(repo) / ".gitmodules", ec)) return {};
    std::string status = output_or_empty(repo, {"submodule", "status", "--recursive"});
    auto config = parse_submodule_config(output_or_empty(repo, {"config", "--file", ".gitmodules", "--list"}));
    std::vector<Submodule> submodules;
    for (const auto& line : parse_submodule_status(status)) {
        Submodule submodule = describe_submodule(line, config);
        // This starts a git of its own for a submodule that is set up and present, so the cost of
        // the list grows with their number.
        submodule.is_dirty = submodule_is_dirty(repo, submodule);
        submodules.push_back(std::move(submodule));
    }
    return submodules;
}

Status init_submodule(const std::string& repo, const std::optional<std::string>& submodule_path) {
    return submodule_command(repo, {"submodule", "init"}, submodule_path);
}

Status update_submodule(const std::string& repo, const std::optional<std::string>& submodule_path, bool init,
                        const NetworkControl& control) {
    GitArgs args{"submodule", "update"};
    if (init) args.push_back("--init");
    args.push_back("--recursive");
    args.push_back("--progress");
    // The path is appended after these flags by submodule_command, as git reads nothing behind
    // "--" as an option.
    return submodule_command(repo, args, submodule_path, &control);
}

}  // namespace quorvane::git
