/*
 * Runs the updater from check to installation against a real HTTPS server on this machine. Each
 * fixture test publishes a signed package and a manifest into the served folder, asks an Updater
 * to check, and passes the `rid` it got to the download. The outcome is judged by the reported
 * error and by the content of the installed program, which has to stay as it was after a refusal.
 * The last tests call the program replacement directly, without a server.
 */
#include "framework/updater/updater.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "framework/update_test_env.hpp"
#include "platform/program_file.hpp"

using namespace quorvane::framework::updater;
using namespace quorvane::platform;
using namespace quorvane::tests;

namespace {

constexpr const char* installed_program = "#!/bin/sh\necho 0.1.0\n";
constexpr const char* new_program = "#!/bin/sh\necho 0.2.0\n";

// An update endpoint on 127.0.0.1 over HTTPS with a test authority, a signed
// release package, and an "installed program" to replace.
class UpdaterAgainstLocalServer : public ::testing::Test {
protected:
    // Declared first because the members below use these folders in their initialisers.
    // Destruction runs in reverse, so the server stops before its folders are deleted.
    TempFolder authority, site, install;
    MinisignKeyPair keys = make_minisign_keys(authority, "release");
    // Created in SetUp and not here, since the certificate it loads does not exist until
    // make_test_authority has run.
    std::unique_ptr<HttpsFileServer> server;
    std::string program = install.file("quorvane");

    void SetUp() override {
        make_test_authority(authority);
        ::setenv("QUORVANE_CA_BUNDLE", authority.file("ca.pem").c_str(), 1);
        // The server reads from the live folder, so files published later are served without a
        // restart.
        server = std::make_unique<HttpsFileServer>(authority, site.path());
        // The unusual mode set next, 0751, lets a test tell a kept mode from a default one.
        write_text_file(program, installed_program);
        ::chmod(program.c_str(), 0751);
    }
    // The variable belongs to the whole process and would otherwise carry over into later tests.
    void TearDown() override { ::unsetenv("QUORVANE_CA_BUNDLE"); }

    // Publishes `package` as release `version`; the signature's trusted comment
    // names `signed_version` and `signed_file`.
    void publish(const std::string& version, const std::string& package, const std::string& signed_version,
                 bool legacy = false, const MinisignKeyPair* signer = nullptr, std::string signed_file = {}) {
        const std::string file = "quorvane-" + version;
        // By default the signature names the package's own file; a test passes another name to get
        // a signature that is valid but made for something else.
        if (signed_file.empty()) signed_file = file;
        // The package has to be on disk before the next step, because minisign signs the file and
        // not the string.
        write_text_file(site.file(file), package);
        const std::string signature =
            minisign_signature(signer ? *signer : keys, site.file(file), "version:" + signed_version + " file:" + signed_file, legacy);
        // Each call overwrites the manifest, so the server offers just the release published last.
        // The base64 signature can be pasted in as it is, having no characters that JSON must
        // escape.
        write_text_file(site.file("latest.json"),
                        R"({"version":")" + version + R"(","notes":"Notes","platforms":{"linux-x86_64":{"url":")" +
                            server->url(file) + R"(","signature":")" + signature + R"("}}})");
    }

    // Without arguments the updater fits the fixture: its manifest, its public key and version
    // 0.1.0 installed. A `pubkey` that is given is passed on whatever its text.
    Updater updater(std::string endpoint = {}, std::optional<std::string> pubkey = {}) {
        return Updater({endpoint.empty() ? server->url("latest.json") : endpoint, pubkey ? *pubkey : keys.setting(),
                        "0.1.0", program});
    }
};

struct StatusOf {
    std::string mode;
    explicit StatusOf(const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        // The permission bits as a decimal number: 0751 becomes "489". The zeroed `st` makes a
        // missing file read as "0".
        mode = std::to_string(st.st_mode & 07777);
    }
};

}  // namespace

TEST_F(UpdaterAgainstLocalServer, ChecksDownloadsWithProgressVerifiesAndInstalls) {
    // Covers both signature formats that minisign can write.
    for (bool legacy : {false, true}) {
        // The first round has replaced the program, so the old one is put back before the second.
        write_text_file(program, installed_program);
        publish("0.2.0", new_program, "0.2.0", legacy);
        Updater u = updater();
        auto found = u.check();
        ASSERT_TRUE(found.ok) << found.error;
        ASSERT_TRUE(found.update.is_object());
        EXPECT_EQ(found.update["version"], "0.2.0");
        EXPECT_EQ(found.update["currentVersion"], "0.1.0");
        EXPECT_EQ(found.update["body"], "Notes");
        EXPECT_EQ(found.update["rawJson"]["version"], "0.2.0");

        std::vector<nlohmann::ordered_json> events;
        auto done = u.download_and_install(found.update["rid"].get<std::uint64_t>(),
                                           [&](const nlohmann::ordered_json& e) { events.push_back(e); });
        ASSERT_TRUE(done.ok) << done.error;
        EXPECT_EQ(read_text_file(program), new_program);
        EXPECT_EQ(StatusOf(program).mode, std::to_string(0751));  // the installed file's mode is kept
        // One Started, at least one Progress and one Finished.
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events.front()["event"], "Started");
        EXPECT_EQ(events.back()["event"], "Finished");
        // The number of chunks is up to the transfer, so the test adds up their lengths, which
        // must come to the package's 21 bytes.
        std::uint64_t received = 0;
        for (auto& e : events)
            if (e["event"] == "Progress") received += e["data"]["chunkLength"].get<std::uint64_t>();
        EXPECT_EQ(received, std::string(new_program).size());
    }
    // Only the program is left in its folder: the private staging folder is gone.
    EXPECT_TRUE(run_quietly("test \"$(ls -A '" + install.path() + "')\" = quorvane"));
}

TEST_F(UpdaterAgainstLocalServer, OffersNothingForAnEqualOrOlderVersion) {
    // In semantic versioning a pre-release such as 0.1.0-rc.1 ranks below 0.1.0, and build
    // metadata such as "+rebuild" does not affect the order.
    for (const char* version : {"0.1.0", "0.0.9", "0.1.0-rc.1", "0.1.0+rebuild"}) {
        publish(version, new_program, version);
        auto found = updater().check();
        // Having nothing to offer is a successful check with a null update, not an error.
        ASSERT_TRUE(found.ok) << found.error;
        EXPECT_TRUE(found.update.is_null()) << version;
    }
}

TEST_F(UpdaterAgainstLocalServer, RefusesBadReleasesAndReplacesNothing) {
    TempFolder other;
    MinisignKeyPair other_keys = make_minisign_keys(other, "other");
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* message;
    };
    const Case cases[] = {
        {"tampered package",
         [&] {
             // Publishing first yields a valid signature; overwriting the package afterwards
             // leaves that signature in the manifest with other bytes behind it.
             publish("0.2.0", new_program, "0.2.0");
             write_text_file(site.file("quorvane-0.2.0"), "#!/bin/sh\necho evil\n");
         },
         "The update's signature does not match the download"},
        {"wrong key", [&] { publish("0.2.0", new_program, "0.2.0", false, &other_keys); },
         "The update was signed with another key"},
        {"older signed release offered as newer: the comment names its own version",
         [&] { publish("0.2.0", new_program, "0.0.5"); }, "The update's signature was made for another release"},
        {"signature of another file",
         [&] { publish("0.2.0", new_program, "0.2.0", false, nullptr, "quorvane-0.1.9"); },
         "The update's signature was made for another release"},
    };
    for (const auto& c : cases) {
        // Each row publishes anew, so the package and manifest left by the row before are
        // replaced.
        c.prepare();
        Updater u = updater();
        auto found = u.check();
        // The check succeeds in all these rows because the manifest itself is well formed. The
        // refusal has to come from the download step.
        ASSERT_TRUE(found.ok && found.update.is_object()) << c.name << ": " << found.error;
        auto done = u.download_and_install(found.update["rid"].get<std::uint64_t>(), {});
        EXPECT_FALSE(done.ok) << c.name;
        EXPECT_EQ(done.error, c.message) << c.name;
        EXPECT_EQ(read_text_file(program), installed_program) << c.name;
        // Nothing downloaded and verified, so nothing can be installed either.
        EXPECT_FALSE(u.install(found.update["rid"].get<std::uint64_t>()).ok) << c.name;
    }
}

TEST_F(UpdaterAgainstLocalServer, ABuildWithoutASigningKeyOffersNothing) {
    // It could never install a release, so it does not offer one it finds.
    publish("0.2.0", new_program, "0.2.0");
    // The release is signed correctly, so the refusal comes from the updater's own key setting. It
    // is reported as a failed check, unlike an up-to-date program.
    auto found = updater({}, std::optional<std::string>("")).check();
    EXPECT_FALSE(found.ok);
    EXPECT_EQ(found.error, "No update signing key is configured");
    EXPECT_EQ(read_text_file(program), installed_program);
}

TEST_F(UpdaterAgainstLocalServer, ReachesTheEndpointOnlyOverVerifiedHttps) {
    publish("0.2.0", new_program, "0.2.0");
    const std::string plain = "http://127.0.0.1:" + std::to_string(server->port()) + "/latest.json";
    // The exact message shows that the scheme was refused, and not that a connection to the TLS
    // port failed.
    EXPECT_EQ(updater(plain).check().error, "Updates are only fetched over https");

    // Against another authority the server's certificate is not trusted.
    TempFolder stranger;
    // This authority has the same subject name as the fixture's but another key. The running
    // server keeps its first certificate, which no longer leads to the configured authority.
    make_test_authority(stranger);
    ::setenv("QUORVANE_CA_BUNDLE", stranger.file("ca.pem").c_str(), 1);
    auto untrusted = updater().check();
    EXPECT_FALSE(untrusted.ok);
    EXPECT_NE(untrusted.error.find("could not be reached"), std::string::npos) << untrusted.error;

    // A package address on plain http is refused in the manifest already.
    write_text_file(site.file("latest.json"),
                    R"({"version":"0.2.0","url":"http://127.0.0.1/quorvane-0.2.0","signature":"x"})");
    ::setenv("QUORVANE_CA_BUNDLE", authority.file("ca.pem").c_str(), 1);
    // The right authority is back in place, so the manifest arrives and the error is about the
    // address inside it.
    EXPECT_EQ(updater().check().error, "The update package's address is not https");
    EXPECT_EQ(read_text_file(program), installed_program);
}

TEST(ProgramReplacement, LeavesTheProgramAloneWhenItCannotBeReplaced) {
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(replace_program_file(folder.file("missing"), "x", error));
    EXPECT_EQ(error, "The installed program could not be found");
    EXPECT_FALSE(replace_program_file(folder.path(), "x", error));  // a folder is not a program file
}

TEST(ProgramReplacement, RestartFindsTheReplacedProgramByItsPath) {
    // A running program whose file was renamed over shows its old file as deleted.
    TempFolder folder;
    const std::string program = folder.file("quorvane");
    // A real binary is needed: for a shell script, /proc/<pid>/exe would name the interpreter
    // instead.
    ASSERT_TRUE(run_quietly("cp /bin/sleep '" + program + "'"));
    pid_t child = ::fork();
    if (child == 0) {
        ::execl(program.c_str(), "quorvane", "5", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::usleep(200000);
    // The pause above gives the child time to reach exec; before that its link would still name
    // the test program.
    std::string error;
    ASSERT_TRUE(replace_program_file(program, read_text_file("/bin/sleep"), error)) << error;
    std::vector<char> link(4096);
    // Read while the child is alive, as the link cannot be read once it is gone. The length is
    // checked after the child has been killed and reaped, so a failure there leaves no process
    // behind.
    ssize_t length = ::readlink(("/proc/" + std::to_string(child) + "/exe").c_str(), link.data(), link.size() - 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_GT(length, 0);
    // readlink adds no closing NUL, so the string is built from the returned length.
    const std::string seen(link.data(), static_cast<size_t>(length));
    EXPECT_EQ(seen, program + " (deleted)");
    // The " (deleted)" ending is removed, and a path without it comes back unchanged.
    EXPECT_EQ(program_path_from_link(seen), program);
    EXPECT_EQ(program_path_from_link(program), program);
}
