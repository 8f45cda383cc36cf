/*
 * Decides whether git may run in a folder and, if so, to which work tree and git folder it is
 * pinned. pin_repository takes the layout from checked_layout, which reuses a cached pin while its
 * layout_stamp is unchanged and otherwise runs check_layout. That function first follows the .git
 * entry by reading files, then starts git twice: once pinned, to read settings, and once unpinned,
 * to compare git's own finding with the result. The cache is shared between threads under
 * cache_mutex. A caller gets back a pin, a refusal or a start failure, and passes a pin to
 * pinned_environment.
 */
#include "git/repository_pin.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "git/checks.hpp"
#include "git/core.hpp"
#include "git/inherited_environment.hpp"
#include "git/read_time_limit.hpp"
#include "git/repository_refusal.hpp"
#include "git/repository_read_files.hpp"
#include "git/text.hpp"
#include "platform/bounded_file.hpp"
#include "platform/file_status.hpp"

// POSIX leaves this declaration to the program; look() needs it to work out which inherited
// variables to remove.
extern char** environ;

namespace quorvane::git {
namespace {

namespace fs = std::filesystem;

// Gives nullopt when the path does not exist or cannot be resolved. Two results can be compared
// with == as places, which check_layout relies on throughout.
std::optional<fs::path> real_path(const fs::path& path) {
    std::error_code error;
    fs::path real = fs::canonical(path, error);
    if (error) return std::nullopt;
    return real;
}

// A setting's path as git reads it: relative to `base`; for showing, as far
// as it exists with links resolved.
fs::path setting_path(const fs::path& base, const std::string& value) {
    fs::path path(value);
    if (path.is_relative()) path = base / path;
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    // Resolving can fail, for example on a loop of links; the path is then only tidied as text, so
    // there is still something to show in a message.
    return error ? path.lexically_normal() : resolved;
}

// The first line of a small pointer file (a .git file, commondir, gitdir).
std::optional<std::string> pointer_line(const fs::path& path) {
    auto read = platform::read_file_up_to(path, 64 * 1024, true);
    // A file beyond the limit is treated like an unreadable one: its first line is not used.
    if (!read.ok() || read.truncated) return std::nullopt;
    std::string line = read.bytes.substr(0, read.bytes.find('\n'));
    // With CRLF line ends the folder name would otherwise end in a carriage return and not be
    // found.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The outcome of one look() run. When start_failure is set git never ran and the other fields hold
// their defaults, so test it before timed_out and exit_code.
struct Look {
    std::optional<std::string> start_failure;
    bool timed_out = false;
    std::int32_t exit_code = 0;
    std::string out;
    std::string err;
};

// One git run of the check itself: reads only, within the read time limit.
Look look(const std::string& repo, const GitArgs& args, std::vector<platform::EnvOverride> env) {
    platform::ProcessOptions process;
    process.program = "git";
    process.args = {"-C", repo};
    process.args.insert(process.args.end(), args.begin(), args.end());
    process.env = inherited_environment_removals(environ, true);
    auto base = git_base_environment();
    process.env.insert(process.env.end(), base.begin(), base.end());
    // Keeps git from taking locks for optional work such as refreshing the index, which could
    // collide with another git at work in the repository.
    process.env.emplace_back("GIT_OPTIONAL_LOCKS", "0");
    process.env.insert(process.env.end(), env.begin(), env.end());
    process.timeout = read_time_limit();
    Look result;
    try {
        auto finished = run_git_process(process);
        result.timed_out = finished.timed_out;
        result.exit_code = finished.exit_code;
        result.out = std::move(finished.stdout_data);
        result.err = std::move(finished.stderr_data);
    } catch (const platform::ProcessStartError& error) {
        // Kept as a value, so that check_layout can report a git that did not start separately
        // from a git that ran and failed.
        result.start_failure = error.what();
    }
    return result;
}

// Chooses the most telling reason: the time limit, then git's own error text, then the exit code.
// `what` completes the sentence "git could not ...".
std::string look_failure(const Look& look, const char* what) {
    if (look.timed_out) return read_time_limit_message(read_time_limit());
    std::string err = decode_utf8_lossy(look.err);
    if (auto text = trim(err); !text.empty()) return std::string(text);
    return fmt::format("git could not {} (exit code {})", what, look.exit_code);
}

// Entries of a git folder that git opens by name: a link among them would lead
// its reads and writes into another repository.
constexpr const char* git_folder_entries[] = {"objects",   "refs",    "logs",    "index",           "HEAD",
                                              "config",    "packed-refs", "info", "worktrees",     "modules",
                                              "shallow",   "config.worktree", "commondir", "gitdir"};

// Returns the refusal for the first listed entry that is a link out of git_dir, or an empty
// string. git_dir must already be resolved, because the link targets it is compared with are.
std::string linked_entry(const fs::path& git_dir) {
    for (const char* name : git_folder_entries) {
        std::error_code error;
        fs::path entry = git_dir / name;
        // symlink_status looks at the link itself instead of following it; entries that do not
        // exist are passed over here too.
        if (fs::symlink_status(entry, error).type() != fs::file_type::symlink) continue;
        fs::path target = setting_path(git_dir, fs::read_symlink(entry, error).string());
        // Compares whole components: the target is inside only if all of git_dir's components
        // begin it. For /r/.git, a target /r/.git2/objects differs at the third component and is
        // refused, though its text starts the same.
        auto [end, unused] = std::mismatch(git_dir.begin(), git_dir.end(), target.begin(), target.end());
        if (end != git_dir.end()) return repository_refusal(RepositoryRefusal::link_outside_git_folder, entry.string(), target.string());
    }
    return {};
}

// Works on the text alone, so both paths should be resolved first. The folder counts as inside
// itself (its relative path is "."), while /a/bc against /a/b gives "../bc" and does not.
bool is_inside(const fs::path& path, const fs::path& folder) {
    auto relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// The object folders objects/info/alternates lends from, as git reads them:
// one a line, relative to the objects folder, "#" lines and blank ones skipped,
// a line in double quotes unquoted.
std::vector<fs::path> alternates_of(const fs::path& objects) {
    auto read = platform::read_file_up_to(objects / "info" / "alternates", 1024 * 1024, true);
    std::vector<fs::path> lent;
    if (!read.ok()) return lent;
    std::size_t at = 0;
    while (at < read.bytes.size()) {
        std::size_t end = read.bytes.find('\n', at);
        if (end == std::string::npos) end = read.bytes.size();
        std::string line = read.bytes.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
            std::string unquoted;
            for (std::size_t i = 1; i + 1 < line.size(); ++i) {
                // Drops the backslash and keeps the character after it, so \" becomes a plain
                // quote. The bound leaves a backslash standing just before the closing quote as it
                // is, so the closing quote is never taken into the path.
                if (line[i] == '\\' && i + 2 < line.size()) ++i;
                unquoted += line[i];
            }
            line = unquoted;
        }
        lent.push_back(setting_path(objects, line));
    }
    return lent;
}

// The first alternate, nested ones included, that lies outside the work tree
// and the repository's git folder: git would answer that repository's content
// as this one's.
std::string outside_alternate(const fs::path& work_tree, const fs::path& common) {
    // Object folders still to be read, starting with the repository's own. Two folders that lend
    // from each other would refill this list for ever, so the loop also counts the folders it has
    // read.
    std::vector<fs::path> pending{common / "objects"};
    for (std::size_t looked = 0; !pending.empty() && looked < 16; ++looked) {
        fs::path objects = pending.back();
        pending.pop_back();
        for (const auto& lent : alternates_of(objects)) {
            // A lent folder that cannot be resolved is judged by the path as setting_path gave it.
            fs::path real = real_path(lent).value_or(lent);
            if (!is_inside(real, work_tree) && !is_inside(real, common))
                return repository_refusal(RepositoryRefusal::objects_from_elsewhere, common.string(), lent.string());
            // A folder inside the allowed places may itself name alternates, so it is read in
            // turn.
            pending.push_back(real);
        }
    }
    return {};
}

// Leaves pin empty, which is what checked_layout and pin_repository test before going on.
PinnedRepository refused(std::string message) {
    PinnedRepository result;
    result.refusal = std::move(message);
    return result;
}

// Separate from refused() because the cause lies in starting git and says nothing about the
// repository.
PinnedRepository start_failed(std::string message) {
    PinnedRepository result;
    result.start_failure = std::move(message);
    return result;
}

// The order matters: the links, alternates and special files are examined by reading files before
// the first git starts, because that git would already open some of them. Only accepted layouts
// reach the end; every other path returns early with a reason.
PinnedRepository check_layout(const std::string& repo) {
    auto work_tree = real_path(repo);
    if (!work_tree) return refused(std::string(NOT_A_REPOSITORY));
    const fs::path entry = *work_tree / ".git";
    std::error_code error;
    // The link is not followed, so a linked .git gets its own branch below instead of passing for
    // a directory.
    const fs::file_type type = fs::symlink_status(entry, error).type();
    fs::path named;
    // True only for a real .git directory in the opened folder. A git folder reached through a
    // file or link must show further down that it belongs to this work tree.
    bool own = false;
    if (type == fs::file_type::directory) {
        named = entry;
        own = true;
    } else if (type == fs::file_type::regular) {
        auto line = pointer_line(entry);
        if (!line || !line->starts_with("gitdir: ")) return refused(repository_refusal(RepositoryRefusal::git_file_names_no_folder));
        // Skips the 8 characters of "gitdir: ". In /r/w, the line "gitdir: ../m/.git/worktrees/w"
        // leads to /r/m/.git/worktrees/w.
        named = setting_path(*work_tree, line->substr(8));
    } else if (type == fs::file_type::symlink) {
        named = setting_path(*work_tree, fs::read_symlink(entry, error).string());
    } else if (type == fs::file_type::not_found || type == fs::file_type::none) {
        return refused(std::string(NOT_A_REPOSITORY));
    } else {
        return refused(repository_refusal(RepositoryRefusal::git_is_special_file));
    }
    auto git_dir = real_path(named);
    if (!git_dir || !fs::is_directory(*git_dir, error))
        return refused(repository_refusal(RepositoryRefusal::git_leads_to_no_git_folder, named.string()));

    // Without a commondir file the git folder holds the whole repository itself.
    fs::path common = *git_dir;
    if (fs::exists(*git_dir / "commondir", error)) {
        auto line = pointer_line(*git_dir / "commondir");
        fs::path shared = setting_path(*git_dir, line.value_or(""));
        auto real_shared = real_path(shared);
        // Only the shape <shared>/worktrees/<name> is accepted. For /m/.git/worktrees/w, a
        // commondir of "../.." gives /m/.git, whose worktrees folder is indeed the parent.
        if (!line || !real_shared || git_dir->parent_path() != *real_shared / "worktrees")
            return refused(repository_refusal(RepositoryRefusal::history_from_another_repository, git_dir->string(),
                                              shared.string()));
        common = *real_shared;
    }
    for (const fs::path& folder : {*git_dir, common})
        if (auto link = linked_entry(folder); !link.empty()) return refused(link);
    if (auto lent = outside_alternate(*work_tree, common); !lent.empty()) return refused(std::move(lent));
    // Before git reads any of them.
    if (auto blocking = blocking_read_file({work_tree->string(), git_dir->string(), common.string(), {}});
        !blocking.empty())
        return refused(std::move(blocking));

    // The configuration as git reads it (includes, the worktree's own file), with
    // git already pinned, so that a work tree set to a missing folder is named too.
    const std::vector<platform::EnvOverride> pinned = {{"GIT_DIR", git_dir->string()},
                                                       {"GIT_WORK_TREE", work_tree->string()},
                                                       {"GIT_COMMON_DIR", std::nullopt}};
    Look config = look(repo,
                       {"config", "-z", "--get-regexp",
                        "^(core\\.worktree|core\\.excludesfile|core\\.attributesfile|mailmap\\.file)$"},
                       pinned);
    if (config.start_failure) return start_failed(*config.start_failure);
    // git config exits with 1 when no key matches, which is the ordinary case of a repository
    // without these settings.
    if (config.timed_out || (config.exit_code != 0 && config.exit_code != 1))
        return refused(look_failure(config, "read the repository's configuration"));
    std::optional<std::string> worktree_setting;
    std::vector<std::string> named_files;
    for (std::string_view record : split_nul_fields(config.out)) {
        // With -z a record is the key, a newline and the value. Only the first newline separates
        // them, since a value may contain more.
        const std::size_t newline = record.find('\n');
        if (newline == std::string_view::npos) continue;  // a key without a value names nothing
        std::string key(record.substr(0, newline));
        std::string value(record.substr(newline + 1));
        // git prints section and variable names in lower case, so a plain comparison is enough. A
        // later record replaces an earlier one, as the last value counts for git too.
        if (key == "core.worktree") {
            worktree_setting = value;
            continue;
        }
        // substr(1) keeps the slash: with HOME=/h, "~/ignore" becomes "/h/ignore".
        if (value.starts_with("~/"))
            if (const char* home = std::getenv("HOME")) value = std::string(home) + value.substr(1);
        // These names travel in the pin, so that pin_repository can have the files looked at. The
        // blocking_read_file call above ran before they were known and was given an empty list.
        if (!value.empty()) named_files.push_back(setting_path(*work_tree, value).string());
    }
    if (worktree_setting) {
        // A relative core.worktree counts from the git folder: in /r/.git/modules/s, "../../../s"
        // means /r/s. A target that does not exist resolves to nullopt, which differs from
        // work_tree and is refused as well.
        fs::path target = setting_path(*git_dir, *worktree_setting);
        if (real_path(target) != work_tree)
            return refused(repository_refusal(RepositoryRefusal::work_tree_elsewhere, target.string()));
    }
    if (!own) {
        bool linked_worktree = false;
        // A linked worktree's gitdir file names the .git file of its folder, so it must resolve to
        // the very entry this check began with.
        if (auto line = pointer_line(*git_dir / "gitdir")) linked_worktree = real_path(setting_path(*git_dir, *line)) == entry;
        // Any worktree_setting still present here equals the opened folder, because other values
        // were refused above; its presence alone is therefore proof enough, as in a submodule.
        if (!linked_worktree && !worktree_setting)
            return refused(repository_refusal(RepositoryRefusal::git_folder_of_another_folder, git_dir->string()));
    }

    // git's own look, so that its check of the repository's owner still holds.
    Look found = look(repo, {"rev-parse", "--absolute-git-dir"},
                      {{"GIT_DIR", std::nullopt}, {"GIT_WORK_TREE", std::nullopt}, {"GIT_COMMON_DIR", std::nullopt}});
    if (found.start_failure) return start_failed(*found.start_failure);
    if (found.timed_out || found.exit_code != 0) return refused(look_failure(found, "find the repository"));
    std::string found_text = decode_utf8_lossy(found.out);
    fs::path found_dir(std::string(trim(found_text)));
    // The folder git finds unaided must be the one worked out above. Otherwise pinned runs would
    // work on a different repository from the one git's owner check was made for.
    if (real_path(found_dir) != git_dir)
        return refused(repository_refusal(RepositoryRefusal::git_folder_of_another_folder, found_dir.string()));

    PinnedRepository result;
    result.pin = RepositoryPin{work_tree->string(), git_dir->string(), common.string(), std::move(named_files)};
    return result;
}

// A file without a stamp gives "-;", so creating or deleting one changes the text just as editing
// it does.
std::string stamp_text(const std::string& path) {
    auto stamp = platform::file_stamp(path);
    if (!stamp) return "-;";
    return fmt::format("{}:{}:{}.{};", stamp->identity, stamp->size, stamp->modified_seconds, stamp->modified_nanoseconds);
}

// What changes when the layout may have: the folder and its .git entry, and
// the pointer and configuration files of the git folders it led to.
std::string layout_stamp(const std::string& repo, const std::optional<RepositoryPin>& pin) {
    std::string stamp;
    // Only the identity is taken: a folder's modification time changes whenever an entry is added,
    // which would discard the cached layout without need.
    if (auto folder = platform::file_stamp(repo)) stamp += std::to_string(folder->identity) + ';';
    std::error_code error;
    fs::path entry = fs::path(repo) / ".git";
    const auto type = fs::symlink_status(entry, error).type();
    // The kind of entry is recorded as well, so replacing a .git folder with a file or link shows
    // up.
    stamp += std::to_string(static_cast<int>(type)) + ';';
    if (type == fs::file_type::regular) stamp += stamp_text(entry.string());
    if (type == fs::file_type::symlink) stamp += fs::read_symlink(entry, error).string() + ';';
    if (type == fs::file_type::directory)
        if (auto folder = platform::file_stamp(entry.string())) stamp += std::to_string(folder->identity) + ';';
    if (pin) {
        for (const char* name : {"config", "config.worktree", "commondir", "gitdir"})
            stamp += stamp_text(pin->git_dir + '/' + name);
        // In a linked worktree the shared configuration and the alternates list lie here, outside
        // git_dir.
        stamp += stamp_text(pin->common_dir + "/config");
        stamp += stamp_text(pin->common_dir + "/objects/info/alternates");
    }
    return stamp;
}

// An accepted layout with the stamp it holds for. Refusals are not stored, so a repository put
// right is accepted on the next call.
struct CachedLayout {
    std::string stamp;
    RepositoryPin pin;
};

// Must be held for every use of layout_cache().
std::mutex cache_mutex;
std::map<std::string, CachedLayout>& layout_cache() {
    static auto* cache = new std::map<std::string, CachedLayout>();  // never destroyed: detached tasks may run at exit
    return *cache;
}

// The lock is let go while check_layout runs, because that starts git and can last up to the time
// limit. Two threads may thus check the same folder at once; the later one simply replaces the
// entry.
PinnedRepository checked_layout(const std::string& repo) {
    {
        std::lock_guard lock(cache_mutex);
        auto found = layout_cache().find(repo);
        // The cached pin says which git folders' files to stamp, so the entry must be found before
        // the stamp can be built.
        if (found != layout_cache().end() && found->second.stamp == layout_stamp(repo, found->second.pin)) {
            PinnedRepository result;
            result.pin = found->second.pin;
            return result;
        }
    }
    PinnedRepository result = check_layout(repo);
    if (result.pin) {
        std::lock_guard lock(cache_mutex);
        // Bounds the memory used; emptying the cache costs no more than a fresh check for each
        // folder.
        if (layout_cache().size() >= 256) layout_cache().clear();
        layout_cache()[repo] = {layout_stamp(repo, result.pin), *result.pin};
    }
    return result;
}

}  // namespace

PinnedRepository pin_repository(const std::string& repo) {
    PinnedRepository result = checked_layout(repo);
    if (!result.pin) return result;
    // Needed after a cache hit too: a .gitignore replaced by a named pipe leaves the layout stamp
    // unchanged.
    if (std::string blocking = blocking_read_file(*result.pin); !blocking.empty()) return refused(std::move(blocking));
    return result;
}

std::vector<platform::EnvOverride> pinned_environment(const RepositoryPin& pin) {
    // The common folder needs no variable of its own: git finds it through the commondir file in
    // git_dir, which check_layout has examined.
    return {{"GIT_DIR", pin.git_dir}, {"GIT_WORK_TREE", pin.work_tree}};
}

}  // namespace quorvane::git
