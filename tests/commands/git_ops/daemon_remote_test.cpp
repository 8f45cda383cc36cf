// Fetch, push and pull over the git protocol, against `git daemon` on 127.0.0.1.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"
#include "support/lfs_lock_server.hpp"
#include "support/test_limits.hpp"

// POSIX leaves this declaration to the program. It is passed to posix_spawnp so that the daemon
// runs with the test's own environment.
extern char** environ;

namespace quorvane::testing {
namespace {

// The zeroed address asks for port 0, which makes the kernel choose a free port; getsockname then
// reads the choice back. The socket is closed so that the daemon can bind that port itself.
int free_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t length = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Tries a real connection and closes it at once. It serves both as the wait for the daemon's start
// and as the check in running().
bool accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// git daemon serving every repository under `base`, with pushes enabled; stopped on destruction.
class GitDaemon {
public:
    // The base path maps a URL ending in /shared.git to that directory under base. Repositories
    // need no export marker file because of --export-all, and receive-pack has to be enabled
    // because the daemon refuses pushes by default.
    explicit GitDaemon(const std::string& base) : port_(free_port()) {
        std::vector<std::string> args{"git", "daemon", "--reuseaddr", "--listen=127.0.0.1",
                                      "--port=" + std::to_string(port_), "--base-path=" + base, "--export-all",
                                      "--enable=receive-pack", base};
        // These pointers lead into the strings of args, so args must stay unchanged and alive
        // until the spawn. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid_, "git", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
        if (pid_ > 0) testing::wait_until([&] { return accepts(port_); });
    }
    ~GitDaemon() {
        // The guard matters because kill with -1 would signal every process the user may signal.
        // After SIGTERM, waitpid blocks until the daemon is gone and leaves no zombie.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    std::string url(const std::string& name) const { return "git://127.0.0.1:" + std::to_string(port_) + "/" + name; }
    bool running() const { return pid_ > 0 && accepts(port_); }

private:
    int port_;
    pid_t pid_ = -1;
};

TEST(GitOpsRemotes, FetchPushAndPullOverGitDaemon) {
    TempRepo seed;
    seed.commit_file("a.txt", "a\n", "base");
    auto served = make_temp_dir("served");
    // The served copy is bare because git by default refuses a push to the branch a non-bare
    // repository has checked out.
    run_program({"git", "clone", "-q", "--bare", seed.path(), (served / "shared.git").string()}, served);
    GitDaemon daemon(served.string());
    ASSERT_TRUE(daemon.running());

    TempRepo one = TempRepo::at(make_temp_dir("one") / "work");
    TempRepo two = TempRepo::at(make_temp_dir("two") / "work");
    for (auto* clone : {&one, &two})
        ASSERT_EQ(run_program({"git", "clone", "-q", daemon.url("shared.git"), clone->path()}, served).exit_code, 0);

    one.commit_file("b.txt", "b\n", "from one");
    call_ok("git_push", Json{{"path", one.path()}});
    call_ok("git_fetch", Json{{"path", two.path()}, {"remote", "origin"}});
    // Two has fetched the pushed commit but not merged it, hence 0 ahead and 1 behind. The pull
    // after it brings b.txt into the working tree.
    EXPECT_EQ(call_ok("get_ahead_behind", Json{{"path", two.path()}}), Json::parse(R"({"ahead":0,"behind":1})"));
    call_ok("git_pull", Json{{"path", two.path()}, {"remote", "origin"}, {"branch", "main"}});
    EXPECT_EQ(two.read("b.txt"), "b\n");

    // A new branch's first push over the daemon sets its upstream.
    two.branch("topic");
    two.checkout("topic");
    two.commit_file("t.txt", "t\n", "topic");
    // The local branch topic has no upstream yet, so topic@{u} below resolves only if this push
    // recorded one.
    call_ok("git_push", Json{{"path", two.path()}, {"remote", "origin"}});
    EXPECT_EQ(two.git({"rev-parse", "--abbrev-ref", "topic@{u}"}), "origin/topic\n");
}

TEST(GitOpsRemotes, AnAuthenticatingRemoteFailsInsteadOfPrompting) {
    LfsLockServer server;  // answers every request with 401 until credentials come
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "base");
    repo.git({"remote", "add", "origin", "http://127.0.0.1:" + std::to_string(server.port()) + "/repo.git"});
    ScopedEnv prompt("GIT_TERMINAL_PROMPT", std::nullopt);
    for (const char* command : {"git_fetch", "git_pull", "git_push"}) {
        std::string message = call_error(command, Json{{"path", repo.path()}, {"remote", "origin"}});
        // Git gives this message when GIT_TERMINAL_PROMPT is 0. The test supplies no value for it,
        // so the text shows that the command itself turned prompting off.
        EXPECT_NE(message.find("terminal prompts disabled"), std::string::npos) << command << ": " << message;
    }
}

}  // namespace
}  // namespace quorvane::testing
