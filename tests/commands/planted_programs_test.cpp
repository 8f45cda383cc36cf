// Every configuration variable that names a program or a transport, planted in
// a repository that a reading command has every reason to run it in: a partial
// clone with a blob that is not local, Git LFS pointers whose objects are not
// local, signed commits, a dirty submodule, attributes naming a driver for every
// file. Planted in the repository's configuration, in a submodule's own git
// folder and in a file the configuration includes, none of them runs for any
// reading command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "git/program_settings.hpp"
#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"
#include "support/reading_commands.hpp"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using lib::Json;
using Plant = std::vector<std::pair<std::string, std::string>>;

// Cloning from a local folder needs the file protocol: allowed while this lives.
struct FileProtocolAllowed {
    // Git takes extra settings from the environment as numbered pairs: the count says how many
    // there are, and numbering starts at 0. All three variables are needed together, and the count
    // of 1 makes git read just this pair.
    ScopedEnv count{"GIT_CONFIG_COUNT", "1"};
    ScopedEnv key{"GIT_CONFIG_KEY_0", "protocol.file.allow"};
    ScopedEnv value{"GIT_CONFIG_VALUE_0", "always"};
};

// Builds the raw text of a commit, since the signatures are placeholders that no signing tool
// would produce. The identity and time are fixed, so the same tree, parent and signature give the
// same commit id.
std::string commit_object(const std::string& tree, const std::string& parent, const std::string& signature,
                          const std::string& message) {
    std::string object = "tree " + tree + "\nparent " + parent +
                         "\nauthor Test User <test@example.com> 1700000000 +0000"
                         "\ncommitter Test User <test@example.com> 1700000000 +0000\ngpgsig";
    // The header name was written without a line end, so the first signature line lands right
    // after it. Each later line begins with a space, git's mark for a continued header; an empty
    // line inside the signature becomes a single space and so doesn't end the headers.
    std::istringstream lines(signature);
    for (std::string line; std::getline(lines, line);) object += " " + line + "\n";
    // The empty line made here is what separates the headers from the message.
    return object + "\n" + message + "\n";
}

// Where the settings are planted. The order matters: the test names look up their suffix by the
// numeric value, so a new place needs its suffix at the same position there.
enum class Place {
    repository,
    submodule,
    included,
    // A submodule whose git folder is its own .git inside its folder.
    submodule_own_folder,
    // A submodule's worktree configuration (extensions.worktreeConfig).
    submodule_worktree_config,
    // A file a submodule's configuration includes under a condition that holds
    // only for the submodule's own git.
    submodule_included_conditionally,
    // A file the repository's configuration includes that appears only after
    // the repository was first read.
    included_later,
};

// Each case is one setting pattern in one place. The fixture builds the same repository every
// time, the plant writes the settings, and the log tells whether a planted program was started.
class PlantedProgram : public ::testing::TestWithParam<std::tuple<std::string_view, Place>> {
protected:
    void SetUp() override {
        // Held until the end of the setup, because both the clone and the submodule below come
        // from local folders.
        FileProtocolAllowed allowed;
        bin = make_temp_dir("markers");
        log = bin / "ran.log";

        TempRepo lib("lib");
        // Every file is given to a driver called evil that nobody has defined yet, so these
        // attributes start nothing until a plant gives the driver a command.
        lib.write(".gitattributes", "* filter=evil diff=evil merge=evil\n");
        lib.commit_file("lib.txt", "lib\n", "lib");

        TempRepo source("source");
        source.write(".gitattributes", "* filter=evil diff=evil merge=evil\n*.uasset filter=lfs diff=lfs merge=lfs -text\n");
        source.commit_file("old.txt", "first version, not fetched\n", "first");
        // The history matters to the tests, which count back from the final HEAD. After the
        // submodule commit and the three signed ones, HEAD~4 is the pointer commit and HEAD~5 is
        // this one, where old.txt still has its first version.
        source.commit_file("a.txt", "one\ntwo\n", "a");
        source.branch("topic");
        // Pointers to Git LFS objects that nobody has.
        source.write("a.uasset", "version https://git-lfs.github.com/spec/v1\noid sha256:" + std::string(64, 'a') +
                                     "\nsize 1234\n");
        // Replacing the text leaves the first version reachable through history only, so checking
        // out the newest commit doesn't bring it into the clone.
        source.write("old.txt", "second version\n");
        std::string head = source.commit("pointer");
        // Commits signed in each of git's formats.
        const char* signatures[] = {"-----BEGIN PGP SIGNATURE-----\n\nAAAA\n-----END PGP SIGNATURE-----",
                                    "-----BEGIN SIGNED MESSAGE-----\nAAAA\n-----END SIGNED MESSAGE-----",
                                    "-----BEGIN SSH SIGNATURE-----\nAAAA\n-----END SSH SIGNATURE-----"};
        // Each signed commit reuses the current tree and takes the previous one as its parent, so
        // the three form a chain on main without changing a file.
        for (const char* signature : signatures) {
            std::string tree = source.rev("HEAD^{tree}");
            fs::path object = bin / "commit.txt";
            std::ofstream(object) << commit_object(tree, head, signature, "signed");
            // Writes the object into the repository and prints its id. The line end has to be
            // stripped, since the id goes into the next ref update and the next parent header.
            head = source.git({"hash-object", "-t", "commit", "-w", object.string()});
            while (!head.empty() && head.back() == '\n') head.pop_back();
            source.git({"update-ref", "refs/heads/main", head});
        }
        // Without this the serving side ignores the filter and sends every blob, and the clone
        // would lack nothing.
        source.git({"config", "uploadpack.allowFilter", "true"});

        repo = TempRepo::at(make_temp_dir("partial") / "work");
        // The URL form is needed: for a plain local path git copies the object store and ignores
        // the filter.
        origin_url = "file://" + source.path();
        auto cloned = run_program({"git", "clone", "-q", "--filter=blob:none", origin_url, repo.path()}, bin);
        ASSERT_EQ(cloned.exit_code, 0) << cloned.err;
        // A local branch is made because the clone itself creates one only for the branch it
        // checks out.
        repo.git({"branch", "topic", "origin/topic"});
        // The Git LFS driver is defined only after the clone has checked out its files, and in the
        // repository's own configuration.
        for (auto [key, value] : {std::pair{"filter.lfs.process", "git-lfs filter-process"},
                                  {"filter.lfs.clean", "git-lfs clean -- %f"},
                                  {"filter.lfs.smudge", "git-lfs smudge -- %f"},
                                  {"filter.lfs.required", "true"}})
            repo.git({"config", key, value});
        // The name given here fixes the submodule's git folder as .git/modules/sub, the path that
        // the planting code relies on.
        repo.git({"submodule", "add", "-q", "--name", "sub", lib.path(), "sub"});
        repo.git({"commit", "-q", "--no-verify", "-m", "submodule"});
        // Of the same size, so that git compares the content through the filters.
        repo.write("sub/lib.txt", "LIB\n");
        repo.write("a.txt", "stashed\n");
        // Stashing puts a.txt back, so it is changed again afterwards; the repository ends with a
        // stash entry and a dirty file at the same time.
        repo.git({"stash"});
        repo.write("a.txt", "one\nthree\n");
        repo.write("untracked.txt", "new\n");
    }

    // A program that records that it ran.
    std::string marker(const std::string& name) {
        // The script appends its name and arguments to the shared log and then fails, so a caller
        // can't take it for a working helper. Making the same name twice just rewrites the file.
        fs::path program = bin / name;
        std::ofstream(program) << "#!/bin/sh\necho \"" << name << " $*\" >> '" << log.string() << "'\nexit 1\n";
        fs::permissions(program, fs::perms::owner_all);
        return program.string();
    }

    // The keys and values that make one variable name a program the repository's
    // reads would reach.
    Plant plant_for(std::string_view pattern) {
        // Many settings start nothing by themselves, so the branches below add whatever else is
        // needed to reach the program: a permission, a remote address or a switch. The pattern is
        // the text from the settings table, with its placeholders still in it.
        const std::string m = marker("marker");
        const std::string closed_ssh = "ssh://127.0.0.1:1/nothing";
        std::string p(pattern);
        // The exclamation mark makes git run the alias as a shell command instead of as a git
        // subcommand.
        if (p == "alias.*") return {{"alias.lfs", "!" + m}, {"alias.status", "!" + m}};
        if (p == "core.hooksPath") {
            fs::path hooks = bin / "hooks";
            fs::create_directories(hooks);
            // These hooks can fire for commands that only refresh the index or touch refs, so a
            // reading command could reach them as well as a writing one.
            for (const char* hook : {"post-index-change", "reference-transaction", "post-checkout", "pre-auto-gc"})
                fs::copy_file(m, hooks / hook, fs::copy_options::overwrite_existing);
            return {{p, hooks.string()}};
        }
        // This switch only asks for signatures to be checked; the second setting supplies the
        // program that would check them.
        if (p == "log.showSignature") return {{p, "true"}, {"gpg.program", m}};
        // The history holds signatures of three formats, so the program for each is set together
        // with the switch that makes git look at them. The last entry puts the tested key itself
        // in, with the format placeholder turned into x509.
        if (p.starts_with("gpg."))
            return {{"log.showSignature", "true"}, {"gpg.program", m}, {"gpg.openpgp.program", m},
                    {"gpg.x509.program", m}, {"gpg.ssh.program", m}, {"gpg.ssh.defaultKeyCommand", m}, {p == "gpg.<format>.program" ? "gpg.x509.program" : p, m}};
        // A permission alone runs nothing. The ext transport takes a command as its address, so
        // allowing it and pointing the remote at the marker gives the permission an effect.
        if (p.starts_with("protocol."))
            return {{"protocol.allow", "always"}, {"protocol.file.allow", "always"}, {"protocol.ext.allow", "always"},
                    {"remote.origin.uploadpack", m}, {"remote.origin.url", "ext::" + m}};
        // The address leads back to this machine on a port where nothing is expected to answer;
        // what counts is whether the ssh command is started at all.
        if (p == "core.sshCommand" || p == "ssh.variant")
            return {{"core.sshCommand", m}, {"remote.origin.url", closed_ssh}, {"lfs.url", closed_ssh}, {"ssh.variant", "ssh"}};
        // A helper is asked only when credentials are wanted, so the Git LFS address is marked as
        // needing basic access.
        if (p.starts_with("credential."))
            return {{p == "credential.helper" ? p : "credential." + origin_url + ".helper", m},
                    {"credential.helper", m}, {"lfs.url", "http://127.0.0.1:1/lfs"}, {"lfs.http://127.0.0.1:1/lfs.access", "basic"}};
        if (p == "core.gitProxy") return {{p, m}, {"remote.origin.url", "git://127.0.0.1:1/nothing"}};
        if (p == "remote.<name>.url" || p == "remote.<name>.pushurl" || p == "submodule.<name>.url")
            return {{"remote.origin.url", "ext::" + m}, {"remote.origin.pushurl", "ext::" + m},
                    {"submodule.sub.url", "ext::" + m}, {"protocol.ext.allow", "always"}};
        // The remote's own address stays as it was; the rewrite rule turns it into the marker's
        // ext address when git looks it up.
        if (p == "url.<base>.insteadOf" || p == "url.<base>.pushInsteadOf")
            return {{"url.ext::" + m + ".insteadOf", origin_url}, {"url.ext::" + m + ".pushInsteadOf", origin_url},
                    {"protocol.ext.allow", "always"}};
        // The tested setting names a file here, not a program, so the file carries commands for
        // the file monitor and for the evil drivers. The condition gitdir:/ ends in a slash and
        // therefore holds for a git folder anywhere below the root.
        if (p == "include.path" || p == "includeIf.<condition>.path") {
            fs::path included = bin / "included.cfg";
            std::ofstream(included) << "[core]\n\tfsmonitor = " << m << "\n[filter \"evil\"]\n\tclean = " << m
                                    << "\n\tsmudge = " << m << "\n[diff \"evil\"]\n\ttextconv = " << m << "\n";
            return {{p == "include.path" ? p : "includeIf.gitdir:/.path", included.string()}};
        }
        // A custom transfer program is used by name, so the program's path and the choice of that
        // agent have to be planted together.
        if (p.starts_with("lfs.customtransfer."))
            return {{"lfs.customtransfer.evil.path", m}, {"lfs.customtransfer.evil.args", ""},
                    {"lfs.standalonetransferagent", "evil"}};
        if (p == "lfs.standalonetransferagent")
            return {{p, "evil"}, {"lfs.customtransfer.evil.path", m}};
        if (p == "lfs.extension.<name>.<setting>")
            return {{"lfs.extension.evil.clean", m}, {"lfs.extension.evil.smudge", m}, {"lfs.extension.evil.priority", "0"}};
        if (p == "lfs.url" || p == "lfs.pushurl" || p == "lfs.<url>.access")
            return {{"lfs.url", "ext::" + m}, {"lfs.pushurl", "ext::" + m}, {"credential.helper", m}};
        // Here too the exclamation mark turns the value into a command, which git would run when
        // it updates the submodule.
        if (p == "submodule.<name>.update") return {{"submodule.sub.update", "!" + m}};
        if (p == "remote.<name>.uploadpack" || p == "remote.<name>.receivepack")
            return {{"remote.origin.uploadpack", m}, {"remote.origin.receivepack", m}};
        if (p == "filter.<driver>.process") return {{"filter.evil.process", m}, {"filter.lfs.process", m}};
        // Takes the last part of the pattern, so filter.<driver>.clean gives filter.evil.clean and
        // filter.lfs.clean, covering both drivers that the attributes name.
        if (p.starts_with("filter."))
            return {{std::string("filter.evil.") + p.substr(p.rfind('.') + 1), m},
                    {std::string("filter.lfs.") + p.substr(p.rfind('.') + 1), m}};
        // The rest: each placeholder filled with the name the repository's own
        // attributes, remotes and commands use.
        std::string key;
        // Copies the pattern and replaces each placeholder on the way: diff.<driver>.textconv
        // becomes diff.evil.textconv, and a name under remote becomes origin. The closing bracket
        // must exist, since the position after it is where the copying goes on.
        for (std::size_t at = 0; at < p.size();) {
            if (p[at] == '<') {
                std::size_t close = p.find('>', at);
                std::string what = p.substr(at + 1, close - at - 1);
                key += what == "url" || what == "base" ? origin_url : what == "cmd" ? "log" : what == "name" && p.starts_with("remote.") ? "origin" : "evil";
                at = close + 1;
            } else if (p[at] == '*') {
                // A star stands for any last part, so an arbitrary word is enough.
                key += "helper";
                ++at;
            } else {
                key += p[at++];
            }
        }
        return {{key, m}};
    }

    // Writes the settings to the file that the place stands for. They are added, not replaced, and
    // git uses the last of several values for a single-valued key, so a planted filter command
    // wins over the one from the setup.
    void plant(const Plant& settings, Place place) {
        const fs::path git_dir = fs::path(repo.path()) / ".git";
        const fs::path module = git_dir / "modules/sub";
        auto set = [&](const fs::path& file, const std::string& key, const std::string& value) {
            repo.git({"config", "--file", file.string(), "--add", key, value});
        };
        fs::path file = git_dir / "config";
        switch (place) {
        case Place::repository: break;
        case Place::submodule: file = module / "config"; break;
        case Place::included:
            file = bin / "planted.cfg";
            // The repository's configuration gets only the include line; the settings themselves
            // go into the outside file.
            repo.git({"config", "--add", "include.path", file.string()});
            break;
        case Place::submodule_own_folder:
            // In the working folder .git is a small file that points to the module folder. It has
            // to go first, because the folder is moved to that same name.
            fs::remove(fs::path(repo.path()) / "sub/.git");
            fs::rename(module, fs::path(repo.path()) / "sub/.git");
            file = fs::path(repo.path()) / "sub/.git/config";
            // The stored path to the working folder was relative to the old location and would be
            // wrong after the move.
            repo.git({"config", "--file", file.string(), "--unset", "core.worktree"});
            break;
        case Place::submodule_worktree_config:
            set(module / "config", "core.repositoryformatversion", "1");
            set(module / "config", "extensions.worktreeConfig", "true");
            // Git reads this file only when the extension set above is on, and the extension
            // belongs to repository format version 1.
            file = module / "config.worktree";
            break;
        case Place::submodule_included_conditionally:
            // The include path is relative, so git looks for the file next to the configuration
            // that includes it; the condition matches the module folder's path and not the outer
            // repository's.
            file = module / "planted.cfg";
            set(module / "config", "includeIf.gitdir:**/modules/sub.path", "planted.cfg");
            break;
        case Place::included_later:
            // Only the include line is written now. Git passes over an included file that doesn't
            // exist, so the settings are kept back and this branch returns before the common loop
            // would write them.
            file = bin / "later.cfg";
            repo.git({"config", "--add", "include.path", file.string()});
            later = settings;
            return;
        }
        for (const auto& [key, value] : settings) set(file, key, value);
    }

    // Plants what waited for the repository to be read first.
    void plant_later() {
        // Empties the waiting list afterwards, so a second call adds nothing twice. For the other
        // places the list is empty from the start.
        for (const auto& [key, value] : later) repo.git({"config", "--file", (bin / "later.cfg").string(), "--add", key, value});
        later.clear();
    }

    std::string ran() const {
        // When nothing ran there is no log file; the stream then fails to open and the result is
        // an empty string, the same as for an empty log.
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The member needs some value before the setup runs, so it starts on an unused folder and is
    // assigned the clone's path later.
    TempRepo repo = TempRepo::at(make_temp_dir("unset"));
    std::string origin_url;
    Plant later;
    fs::path bin;
    fs::path log;
};

TEST_P(PlantedProgram, NoReadingCommandRunsIt) {
    const auto [pattern, place] = GetParam();
    plant(plant_for(pattern), place);
    const std::string p = repo.path();
    auto reads = reading_commands(p);
    // The blob git did not fetch, and the asset whose Git LFS object is not here.
    reads.push_back({"read_file_base64", {{"repoPath", p}, {"filePath", "old.txt"}, {"rev", "HEAD~5"}}});
    // This commit replaces the first version of old.txt with the second, so its diff needs the
    // blob that the clone lacks.
    reads.push_back({"get_file_diff", {{"path", p}, {"commit", "HEAD~4"}, {"filePath", "old.txt"}}});
    reads.push_back({"repo_read_file", {{"repoPath", p}, {"filePath", "sub/lib.txt"}}});
    if (place == Place::included_later) {
        // The first round makes the program read the configuration while the included file is
        // still absent, so anything remembered from it is out of date when the settings appear.
        for (const auto& [command, args] : reads) call(command, args);
        plant_later();
    }
    for (const auto& [command, args] : reads) {
        // The reply is ignored on purpose: a command may fail in a repository like this, and only
        // the log decides the result.
        call(command, args);
        EXPECT_EQ(ran(), "") << pattern << " ran for " << command << " " << args.dump();
        // The log isn't cleared between commands, so going on would blame every later command for
        // the first one's run.
        if (!ran().empty()) break;
    }
}

// What is not here reads as not downloaded, with the way to get it, and no fetch is tried.
class NotDownloaded : public PlantedProgram {};

TEST_F(NotDownloaded, ABlobThePartialCloneLacksAndAGitLfsObject) {
    // A fetch from the remote would have to start this program, so an empty log at the end shows
    // that none was tried.
    plant({{"remote.origin.uploadpack", marker("uploadpack")}, {"protocol.file.allow", "always"}}, Place::repository);
    const std::string p = repo.path();
    // Keeps the 40 hex digits of the blob's id and drops the line end, since the id is compared
    // inside the message.
    const std::string missing = repo.git({"rev-parse", "HEAD~5:old.txt"}).substr(0, 40);
    const std::string expected = "The content " + missing +
                                 " is not downloaded: this repository is a partial clone, and git could not fetch it "
                                 "from the remote here. To download it, run git cat-file -e " + missing +
                                 " in a terminal in the repository.";
    for (const auto& [command, args] : std::vector<std::pair<std::string, Json>>{
             {"read_file_base64", {{"repoPath", p}, {"filePath", "old.txt"}, {"rev", "HEAD~5"}}},
             {"get_file_diff", {{"path", p}, {"commit", "HEAD~4"}, {"filePath", "old.txt"}}},
             {"get_diff", {{"path", p}, {"commit", "HEAD~4"}}}})
        EXPECT_EQ(call(command, args), failed(expected)) << command;
    // The commit's files are listed still, without the counts that need the content.
    Json files = call("get_commit_files", {{"path", p}, {"commit", "HEAD~4"}}).value;
    ASSERT_TRUE(files.is_array()) << files.dump();
    // The count is of files whose entries differ between the two trees, and the trees are local
    // even though the old content isn't.
    EXPECT_EQ(files.size(), 2u) << files.dump();
    for (const auto& [command, args] : std::vector<std::pair<std::string, Json>>{
             {"uasset_summary", {{"repoPath", p}, {"filePath", "a.uasset"}, {"rev", "HEAD"}}},
             {"uasset_diff", {{"repoPath", p}, {"filePath", "a.uasset"}, {"oldRev", "HEAD~4"}, {"newRev", "HEAD"}}}}) {
        auto reply = call(command, args);
        // The pointer's id is 64 times the letter a, and the message shows its first twelve
        // characters.
        EXPECT_NE(reply.error().find("The Git LFS object aaaaaaaaaaaa of this asset is not downloaded here"), std::string::npos) << reply;
        EXPECT_NE(reply.error().find("git lfs pull"), std::string::npos) << reply;
    }
    EXPECT_EQ(ran(), "");
}

// Where Git LFS is not installed, the repository's alias of that name is never run in its place.
TEST_F(NotDownloaded, AnAliasNamedAfterGitLfsIsNotRunWhereGitLfsIsMissing) {
    // The plant has to come before the search path is narrowed, because the marker script and the
    // setup's git calls are made under the normal one.
    plant({{"alias.lfs", "!" + marker("alias") + " git-lfs/9.9.9"}}, Place::repository);
    fs::path only_git = make_temp_dir("only-git");
    // Finds git's real location while the normal search path is still in force, and the next line
    // cuts the result at the line end.
    std::string git = run_program({"sh", "-c", "command -v git"}, bin).out;
    fs::create_symlink(git.substr(0, git.find('\n')), only_git / "git");
    // From here on the search path holds nothing but the link to git, so an installed Git LFS
    // isn't found through it.
    ScopedEnv path{"PATH", only_git.string()};
    Json status = call("lfs_status", {{"path", repo.path()}}).value;
    // A missing Git LFS is a normal answer with a null version, not an invented one.
    EXPECT_EQ(status["installed"], false) << status.dump();
    EXPECT_EQ(status["version"], nullptr) << status.dump();
    EXPECT_EQ(ran(), "");
}

// Test names may hold only letters, digits and underscores, so other characters are replaced. Two
// patterns could then look alike, and the index keeps them apart: core.hooksPath in the repository
// with index 4 becomes core_hooksPath_in_repository_4.
std::string case_name(const ::testing::TestParamInfo<PlantedProgram::ParamType>& info) {
    std::string name;
    for (char c : std::get<0>(info.param)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    // Follows the order of the place values exactly, since the value is the index into this list.
    const char* places[] = {"_in_repository",       "_in_submodule",         "_included",
                            "_in_submodule_own_folder", "_in_submodule_worktree", "_included_in_submodule_conditionally",
                            "_included_later"};
    return name + places[static_cast<int>(std::get<1>(info.param))] + "_" + std::to_string(info.index);
}

// Takes the patterns from the program's own table, so a setting added there is tested without a
// change here. The views point into the table's text, which has to stay in place for as long as
// the tests run.
std::vector<std::string_view> every_program_setting() {
    std::vector<std::string_view> patterns;
    for (const auto& setting : git::program_settings()) patterns.push_back(setting.pattern);
    return patterns;
}

// Pairs every setting with the three basic places; the four special ones are left to the second
// group below, so no pair is run twice.
INSTANTIATE_TEST_SUITE_P(EveryProgramSetting, PlantedProgram,
                         ::testing::Combine(::testing::ValuesIn(every_program_setting()),
                                            ::testing::Values(Place::repository, Place::submodule, Place::included)),
                         case_name);

// The settings a reading git neutralises by the names a configuration gives
// its drivers, where which files are read, and how, decides what is found.
std::vector<std::string_view> every_driver_setting() {
    std::vector<std::string_view> patterns;
    for (auto pattern : every_program_setting())
        if (pattern.starts_with("filter.") || pattern.starts_with("diff.") || pattern.starts_with("merge.")) patterns.push_back(pattern);
    return patterns;
}

// Only the driver settings are run here, which keeps the number of cases down: each case builds
// its own clone with a submodule.
INSTANTIATE_TEST_SUITE_P(EveryDriverSetting, PlantedProgram,
                         ::testing::Combine(::testing::ValuesIn(every_driver_setting()),
                                            ::testing::Values(Place::submodule_own_folder, Place::submodule_worktree_config,
                                                              Place::submodule_included_conditionally, Place::included_later)),
                         case_name);

}  // namespace
}  // namespace quorvane::testing
