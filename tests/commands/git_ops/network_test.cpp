// Every command that talks to a remote (fetch, pull, push, tag push, remote
// deletes, the LFS server calls) against a remote that accepts and never
// answers: the silence limit and Cancel end git; and a pull on diverged branches.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "git/network.hpp"
#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

// A TCP server on 127.0.0.1 that accepts every connection and never sends a byte.
class SilentServer {
public:
    // Binding with the port left at zero lets the kernel pick a free one, and getsockname reads
    // back which, so parallel runs don't collide on a fixed port. The thread starts last, once the
    // socket is listening and port_ is set.
    SilentServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t length = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length);
        port_ = ntohs(addr.sin_port);
        ::listen(listener_, 8);
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd fd{listener_, POLLIN, 0};
                // The 50 ms timeout brings the loop back to stop_ even when nobody connects. A
                // plain blocking accept would leave the destructor stuck in join.
                if (::poll(&fd, 1, 50) <= 0) continue;
                int client = ::accept(listener_, nullptr, nullptr);
                if (client < 0) continue;
                std::lock_guard lock(mutex_);
                // The socket is kept open on purpose: closing it would give git an end of stream,
                // which is an outcome and not silence.
                clients_.push_back(client);
                accepted_.notify_all();
            }
        });
    }
    // The thread is joined before any socket is closed, so it can't poll a closed listener, and
    // clients_ can then be read without the lock.
    ~SilentServer() {
        stop_ = true;
        thread_.join();
        for (int c : clients_) ::close(c);
        ::close(listener_);
    }
    std::string url() const { return "git://127.0.0.1:" + std::to_string(port_) + "/repo.git"; }
    std::string http_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/repo.git/info/lfs"; }
    // Blocks until a first client has been accepted, with no time limit. clients_ never shrinks,
    // so every later call returns at once and says nothing about a newer connection.
    void wait_for_connection() {
        std::unique_lock lock(mutex_);
        accepted_.wait(lock, [&] { return !clients_.empty(); });
    }

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    // Empty until the constructor body assigns it, by which time the mutex, condition and vector
    // declared below exist.
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable accepted_;
    std::vector<int> clients_;
};

// The server is declared before the repository because the constructor needs its URL. The upstream
// of main is written straight into the configuration, since setting it up through a fetch would
// hang on this server.
struct SilentRemote {
    SilentServer server;
    TempRepo repo;
    SilentRemote() {
        repo.commit_file("a.txt", "a\n", "base");
        repo.git({"remote", "add", "origin", server.url()});
        repo.git({"config", "branch.main.remote", "origin"});
        repo.git({"config", "branch.main.merge", "refs/heads/main"});
    }
    Json with(Json extra) const {
        Json args{{"path", repo.path()}};
        args.update(extra);
        return args;
    }
};

TEST(GitOpsNetwork, TheSilenceLimitEndsEveryCommandThatTalksToTheRemote) {
    SilentRemote remote;
    remote.repo.git({"tag", "v1"});
    // The LFS calls speak HTTP, so they get their own URL on the same silent port.
    remote.repo.git({"config", "lfs.url", remote.server.http_url()});
    // The commands share one repository, so order matters: delete_tag comes last because it
    // removes the local v1 that push_tag needs.
    const std::pair<const char*, Json> commands[] = {
        {"git_fetch", Json::object()},
        {"git_pull", Json::object()},
        {"git_push", Json::object()},
        {"push_tag", {{"tagName", "v1"}}},
        {"delete_remote_branch", {{"remote", "origin"}, {"branch", "main"}}},
        {"restore_remote_branch", {{"remote", "origin"}, {"branch", "gone"}, {"commit", std::string(40, 'a')}}},
        {"lfs_locks", Json::object()},
        {"lfs_lock", {{"filePath", "a.txt"}}},
        {"lfs_unlock", {{"filePath", "a.txt"}, {"force", true}}},
        {"delete_tag", {{"tagName", "v1"}, {"deleteRemote", true}}},
    };
    for (const auto& [command, extra] : commands) {
        Json args = remote.with(extra);
        args["silenceSeconds"] = 1;
        std::string error = call_error(command, args);
        // The exact text matters: a refused connection or a rejected argument would also be an
        // error, but not this one.
        EXPECT_EQ(error, "NO_ANSWER: 1: git printed nothing for 1 seconds, so it was stopped.") << command;
    }
    // Deleting on the remote comes after the local delete, which stands.
    EXPECT_EQ(remote.repo.try_git({"rev-parse", "--verify", "-q", "refs/tags/v1"}).exit_code, 1);
}

TEST(GitOpsNetwork, CancelEndsTheRunningCommandItNames) {
    const std::pair<const char*, Json> commands[] = {
        {"git_fetch", Json::object()},
        {"push_tag", {{"tagName", "v1"}}},
        {"lfs_locks", Json::object()},
    };
    for (const auto& [command, extra] : commands) {
        // A new server for each command, because wait_for_connection would return immediately on
        // one that had already accepted a client, and the cancel could arrive before git was
        // running.
        SilentRemote remote;
        remote.repo.git({"tag", "v1"});
        remote.repo.git({"config", "lfs.url", remote.server.http_url()});
        CommandReply reply;
        Json args = remote.with(extra);
        args["operationId"] = "op-1";
        // Far longer than the test should take, so the silence limit can't be what ends the
        // command.
        args["silenceSeconds"] = 600;
        // The call blocks until git ends, so it runs on its own thread. reply is written there and
        // read only after join.
        std::thread running([&] { reply = call_command(command, args); });
        remote.server.wait_for_connection();
        EXPECT_TRUE(call_command("cancel_git_operation", Json{{"operationId", "op-2"}}).ok);  // another id: no effect
        EXPECT_TRUE(call_command("cancel_git_operation", Json{{"operationId", "op-1"}}).ok);
        running.join();
        EXPECT_EQ(reply, failed("CANCELLED: The operation was cancelled.")) << command;
    }
}

TEST(GitOpsNetwork, ADivergedPullAsksAndTheChosenModeJoinsTheBranches) {
    TempRepo upstream;
    upstream.commit_file("a.txt", "a\n", "base");
    std::string bare = upstream.make_bare_remote("origin");
    // Each clone commits a file named after itself, so joining it with up.txt can't conflict. Both
    // clones must be made before upstream pushes again: that leaves each one commit ahead and one
    // behind.
    auto clone_of = [&](const char* name) {
        TempRepo clone = TempRepo::at(make_temp_dir(name) / "work");
        run_program({"git", "clone", "-q", bare, clone.path()}, make_temp_dir("cwd"));
        clone.commit_file(std::string(name) + ".txt", "mine\n", std::string("mine in ") + name);
        return clone;
    };
    TempRepo merging = clone_of("merging");
    TempRepo rebasing = clone_of("rebasing");
    upstream.commit_file("up.txt", "u\n", "upstream");
    upstream.git({"push", "-q", "origin", "main"});

    std::string diverged = call_error("git_pull", Json{{"path", merging.path()}});
    // Only the line that says why: not the fetch's progress, not git's advice.
    EXPECT_EQ(diverged, "DIVERGED: fatal: Need to specify how to reconcile divergent branches.");

    call_ok("git_pull", Json{{"path", merging.path()}, {"mode", "merge"}});
    EXPECT_EQ(merging.git({"rev-list", "--count", "--merges", "HEAD"}), "1\n");
    // Rebase replays the clone's own commit on top of the fetched one, so there is no merge commit
    // and HEAD~1 is the upstream commit.
    call_ok("git_pull", Json{{"path", rebasing.path()}, {"mode", "rebase"}});
    EXPECT_EQ(rebasing.git({"rev-list", "--count", "--merges", "HEAD"}), "0\n");
    EXPECT_EQ(rebasing.git({"log", "-1", "--format=%s", "HEAD~1"}), "upstream\n");
    // The choice was for that pull only: nothing was written to the configuration.
    EXPECT_NE(merging.try_git({"config", "pull.rebase"}).exit_code, 0);

    // The branches are already joined here, so the error comes from the mode itself and not from
    // divergence.
    EXPECT_EQ(call_error("git_pull", Json{{"path", merging.path()}, {"mode", "squash"}}),
              "Invalid pull mode: squash. Use merge or rebase.");
}

// Both \r and \n end a line, and text without an ending is held for the next add: "Counting obj"
// and "ects: 100% (2/2), done." come out as one line. Empty lines and the one holding only spaces
// are dropped.
TEST(GitNetwork, ProgressLinesAreTheLinesATerminalWouldShow) {
    std::vector<std::string> lines;
    git::ProgressLines progress([&](std::string_view line) { lines.emplace_back(line); });
    progress.add("Counting objects:  50% (1/2)\rCounting obj");
    progress.add("ects: 100% (2/2), done.\n\r\n  \nremote: Total 2\n");
    progress.add("Writing objects:  10%");  // unfinished: not shown until it ends
    EXPECT_EQ(lines, (std::vector<std::string>{"Counting objects:  50% (1/2)", "Counting objects: 100% (2/2), done.",
                                               "remote: Total 2"}));
}

}  // namespace
}  // namespace quorvane::testing
