/*
 * Finds the git folders of a repository's submodules by two routes that fill one list. The first
 * follows index entries from work tree to work tree down to a fixed depth; the second searches the
 * modules folder for git folders no work tree led to. A set of paths already seen stops repeats
 * and loops. Index entries come from the index file where it can be read, else from a git run with
 * its own environment. The list can then be turned into the files its content depends on.
 */
#include "git/submodule_git_folders.hpp"

#include <filesystem>
#include <set>

#include "git/index_gitlinks.hpp"
#include "git/inherited_environment.hpp"
#include "git/read_time_limit.hpp"
#include "platform/bounded_file.hpp"

// Declared outside the namespace, because inside it the name would mean another variable than the
// environment of the process.
extern char** environ;

namespace quorvane::git {
namespace {

namespace fs = std::filesystem;

// Both routes share this limit. Once it is reached, further folders are left out without an error.
constexpr std::size_t most_folders = 256;
// The repository's own submodules are level 1. Those at level 8 are still recorded, but theirs are
// not looked for.
constexpr int deepest_nesting = 8;

bool is_git_folder(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / "HEAD", error) && fs::is_regular_file(folder / "config", error);
}

// The git folder a submodule's ".git" leads to: the folder itself, or the
// one a "gitdir: <path>" file names (relative to the submodule's folder).
std::optional<fs::path> git_folder_of(const fs::path& dot_git) {
    std::error_code error;
    // The status follows links, so a ".git" that links to a folder is handled as that folder.
    auto status = fs::status(dot_git, error);
    if (error) return std::nullopt;
    if (fs::is_directory(status)) return is_git_folder(dot_git) ? std::optional(fs::weakly_canonical(dot_git, error)) : std::nullopt;
    if (!fs::is_regular_file(status)) return std::nullopt;
    auto text = platform::read_file_up_to(dot_git, 4096);
    if (!text.ok() || !text.bytes.starts_with("gitdir: ")) return std::nullopt;
    std::string target = text.bytes.substr(8);
    while (!target.empty() && (target.back() == '\n' || target.back() == '\r')) target.pop_back();
    fs::path path(target);
    // In "/r/a/.git", the target "../.git/modules/a" becomes "/r/a/../.git/modules/a", and the
    // canonical form below makes it "/r/.git/modules/a". Finder compares these paths as text, so
    // the spelling matters.
    if (path.is_relative()) path = dot_git.parent_path() / path;
    if (!is_git_folder(path)) return std::nullopt;
    return fs::weakly_canonical(path, error);
}

// The paths of the index's submodule entries ("160000" in `ls-files -s`).
std::vector<std::string> gitlinks(const std::string& git_dir, const std::string& work_tree) {
    if (auto read = index_gitlinks(git_dir + "/index")) return std::move(*read);
    std::vector<std::string> paths;
    // With -z the paths come unquoted and end in a NUL. A path in conflict can be listed once per
    // stage; Finder::add turns the repeats away.
    auto listing = run_in_git_folder(git_dir, work_tree, {"ls-files", "--stage", "-z"});
    if (!listing) return paths;
    std::size_t at = 0;
    while (at < listing->size()) {
        std::size_t end = listing->find('\0', at);
        if (end == std::string::npos) end = listing->size();
        std::string_view entry(listing->data() + at, end - at);
        at = end + 1;
        if (!entry.starts_with("160000 ")) continue;
        if (auto tab = entry.find('\t'); tab != std::string_view::npos) paths.emplace_back(entry.substr(tab + 1));
    }
    return paths;
}

class Finder {
public:
    // The repository's own git folder counts as seen from the start, so a submodule that leads
    // back to it is neither recorded nor entered.
    explicit Finder(const RepositoryPin& pin) : own_(pin.git_dir) { seen_.insert(pin.git_dir); }

    void absorbed_under(const fs::path& git_dir) {
        std::error_code error;
        fs::recursive_directory_iterator walk(git_dir / "modules", fs::directory_options::none, error);
        constexpr std::size_t most_entries = 20000;
        // A missing modules folder sets the error and the loop does not run. The count of entries
        // starts anew in each nested call.
        for (std::size_t seen = 0; !error && walk != fs::recursive_directory_iterator() && seen < most_entries; ++seen) {
            const auto& entry = *walk;
            // A folder that is no git folder is walked through, since a submodule named "libs/a"
            // lies two levels down, at modules/libs/a.
            if (entry.is_directory(error) && is_git_folder(entry.path())) {
                add(entry.path().string(), {});
                // Its objects and refs hold no configuration; its own modules/ does.
                walk.disable_recursion_pending();
                // This runs even when add knew the folder already, as folders nested in it may
                // still be new.
                absorbed_under(entry.path());
            }
            walk.increment(error);
        }
    }

    void checked_out_under(const std::string& git_dir, const std::string& work_tree, int depth) {
        if (work_tree.empty() || depth > deepest_nesting) return;
        for (const auto& path : gitlinks(git_dir, work_tree)) {
            if (found_.size() >= most_folders) return;
            fs::path folder = fs::path(work_tree) / path;
            auto git_folder = git_folder_of(folder / ".git");
            if (!git_folder) continue;
            std::string sub_tree = folder.lexically_normal().string();
            // Going deeper only when add reports something new is what ends a circle of
            // submodules.
            if (add(git_folder->string(), sub_tree)) checked_out_under(git_folder->string(), sub_tree, depth + 1);
        }
    }

    std::vector<SubmoduleGitFolder> take() { return std::move(found_); }

private:
    // True means the caller has something new to follow: a folder not seen before, or a work tree
    // for a folder known without one.
    bool add(const std::string& git_dir, const std::string& work_tree) {
        if (found_.size() >= most_folders) return false;
        if (!seen_.insert(git_dir).second) {
            // An absorbed folder found again through its work tree learns where that is.
            for (auto& folder : found_)
                if (folder.git_dir == git_dir && folder.work_tree.empty() && !work_tree.empty()) {
                    folder.work_tree = work_tree;
                    return true;
                }
            return false;
        }
        found_.push_back({git_dir, work_tree});
        return true;
    }

    std::string own_;
    std::set<std::string> seen_;
    std::vector<SubmoduleGitFolder> found_;
};

}  // namespace

std::optional<std::string> run_in_git_folder(const std::string& git_dir, const std::string& work_tree, const GitArgs& args) {
    platform::ProcessOptions process;
    process.program = "git";
    // No configuration of the folder names a program that these reads would start.
    process.args = {"-c", "core.fsmonitor=false"};
    // The -c option belongs to git itself, so it must stand before the subcommand that args begins
    // with.
    process.args.insert(process.args.end(), args.begin(), args.end());
    // ls-files lists what lies below the working directory, so the run starts at the top of the
    // work tree.
    process.working_dir = work_tree.empty() ? git_dir : work_tree;
    process.env = inherited_environment_removals(environ, true);
    auto base = git_base_environment();
    process.env.insert(process.env.end(), base.begin(), base.end());
    // A set GIT_DIR stops git from searching upwards, so it cannot settle on a parent repository
    // instead.
    process.env.emplace_back("GIT_DIR", git_dir);
    if (!work_tree.empty()) process.env.emplace_back("GIT_WORK_TREE", work_tree);
    // Git then skips locks it could do without, such as the one for refreshing the index, and a
    // read does not get in the way of another git.
    process.env.emplace_back("GIT_OPTIONAL_LOCKS", "0");
    process.timeout = read_time_limit();
    try {
        auto finished = run_git_process(process);
        // Output of a failed or timed out run is dropped whole, because a partial list would look
        // complete.
        if (finished.exit_code != 0 || finished.timed_out) return std::nullopt;
        return std::move(finished.stdout_data);
    } catch (const platform::ProcessStartError&) {
        return std::nullopt;
    }
}

std::vector<SubmoduleGitFolder> submodule_git_folders(const RepositoryPin& pin) {
    Finder finder(pin);
    finder.checked_out_under(pin.git_dir, pin.work_tree, 1);
    finder.absorbed_under(pin.common_dir);
    return finder.take();
}

std::vector<std::string> submodule_folder_files(const RepositoryPin& pin, const std::vector<SubmoduleGitFolder>& folders) {
    // These two stand in the list even when no submodule was found, so the first one added shows
    // as a change.
    std::vector<std::string> files = {pin.git_dir + "/index", pin.common_dir + "/modules"};
    for (const auto& folder : folders) {
        for (const char* name : {"/index", "/HEAD", "/config", "/config.worktree"}) files.push_back(folder.git_dir + name);
        if (!folder.work_tree.empty()) files.push_back(folder.work_tree + "/.git");
    }
    return files;
}

}  // namespace quorvane::git
