/*
 * Runs claim_single_instance against real locks, sockets, threads and a forked process in folders
 * below the fixture's root. In the usual course a test claims a folder as the first start, gives
 * the returned listener to Taken::serve, claims the folder again expecting handed_over, and reads
 * the request back through wait_for. Other tests leave the listener unserved, fill its queue,
 * crowd it with silent connections or make the folder unwritable, and check which role the later
 * start gets. The first claim has to come before any helper connects, because it makes the socket
 * they connect to.
 */
#include "platform/single_instance.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/desktop_test_env.hpp"
#include "support/test_limits.hpp"

namespace quorvane::platform {
namespace {

using Role = InstanceClaim::Role;
using namespace std::chrono_literals;

// The requests a served listener took, as the running program's callback sees them.
struct Taken {
    // Requests arrive while the test's own thread goes on, so both sides take this before touching
    // `requests`.
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::string> requests;

    // Returns while serving goes on, as the tests make their later claims on the same thread
    // afterwards. Tests with silent connections pass their own read_limit, 50ms to have them let
    // go soon or 120s to have them stay.
    void serve(int listener, std::chrono::milliseconds read_limit = instance_request_read_limit.stretched()) {
        serve_instance_requests(
            listener,
            [this](std::string request) {
                std::lock_guard hold(lock);
                requests.push_back(std::move(request));
                arrived.notify_all();
            },
            read_limit);
    }
    // Returns a copy of what has arrived once there are `count` requests or 20 seconds have
    // passed. A timeout is not reported here; it shows as a shorter list in the caller's
    // comparison.
    std::vector<std::string> wait_for(std::size_t count) {
        std::unique_lock hold(lock);
        // The condition is looked at before sleeping too, so a request that came before this call
        // is not missed.
        arrived.wait_for(hold, 20s, [&] { return requests.size() >= count; });
        return requests;
    }
};

class SingleInstance : public testing::DesktopTest {
protected:
    // Tests that expect no answer pass a short limit, since they wait it out in full.
    InstanceClaim claim(const std::filesystem::path& guarded, const std::string& request, std::chrono::milliseconds limit = 10s) {
        return claim_single_instance(guarded, request, limit);
    }
};

TEST_F(SingleInstance, ALaterStartHandsItsRequestToTheRunningOneAndOtherFoldersHaveTheirOwn) {
    auto first = claim(root / "settings-a", "open\n/some/folder");
    // Asserted rather than expected, because everything after it needs a valid listener.
    ASSERT_EQ(first.role, Role::first) << first.message;
    ASSERT_GE(first.listener, 0);
    // The test does not make this folder itself, so this is the mode the claim gave it: access for
    // the owner alone.
    EXPECT_EQ(testing::mode_of(root / "settings-a"), 0700u);
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "settings-a" / instance_lock_name));
    Taken taken;
    taken.serve(first.listener);

    EXPECT_EQ(claim(root / "settings-a", "open\n/other folder").role, Role::handed_over);
    // The first start's own request is not in the list; just the later start's text goes through
    // the socket.
    EXPECT_EQ(taken.wait_for(1), std::vector<std::string>{"open\n/other folder"});

    // Programs of another settings folder (another HOME) run beside it.
    auto other = claim(root / "settings-b", "show\n");
    EXPECT_EQ(other.role, Role::first) << other.message;
    ::close(other.listener);
}

TEST_F(SingleInstance, TheSameFolderReachedThroughALinkIsGuardedByTheSameLock) {
    // A HOME reached through a link, as a second start may name it.
    std::filesystem::create_directories(root / "real-home");
    // Both spellings lead to one settings folder. A guard that went by the text of the path would
    // let the second start be first as well.
    std::filesystem::create_directory_symlink(root / "real-home", root / "linked-home");
    auto first = claim(root / "real-home" / "settings", "show\n");
    ASSERT_EQ(first.role, Role::first) << first.message;
    Taken taken;
    taken.serve(first.listener);
    EXPECT_EQ(claim(root / "linked-home" / "settings", "open\n/x").role, Role::handed_over);
    EXPECT_EQ(taken.wait_for(1), std::vector<std::string>{"open\n/x"});
}

TEST_F(SingleInstance, AProgramThatHoldsTheLockButNeverAnswersIsNotJoinedByASecond) {
    auto first = claim(root / "settings", "show\n");
    ASSERT_EQ(first.role, Role::first);
    // Nobody takes the request: the later start gives up after its limit instead of starting.
    auto later = claim(root / "settings", "show\n", 300ms);
    // The lock is still held, so silence must not be taken as a sign that the other program is
    // gone.
    EXPECT_EQ(later.role, Role::no_answer);
    ::close(first.listener);
}

TEST_F(SingleInstance, TheLockEndsWithItsProgramWhateverWayItEnds) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The forked child has to end here, by the signal or by _exit; returning would run the
        // rest of the tests in a second process.
        auto held = claim(root / "settings", "show\n");
        char role = held.role == Role::first ? 'f' : 'x';
        (void)!::write(ready[1], &role, 1);
        ::pause();
        ::_exit(0);
    }
    char role = 0;
    // Blocks until the child has made its claim, so the claim below cannot get to the lock first.
    ASSERT_EQ(::read(ready[0], &role, 1), 1);
    EXPECT_EQ(role, 'f');
    EXPECT_EQ(claim(root / "settings", "show\n", 200ms).role, Role::no_answer);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The socket it left behind is stale: the next start takes over.
    auto next = claim(root / "settings", "show\n");
    // SIGKILL leaves the child no chance to clean up, and it has been waited for, so its
    // descriptors and the lock held through them are gone by now.
    EXPECT_EQ(next.role, Role::first) << next.message;
    ::close(next.listener);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(SingleInstance, AFolderWithALongPathStillWorks) {
    // The part below root alone is 1 + 60 + 1 + 60 + 9 = 131 characters, more than the 108 bytes a
    // Unix socket address has for its path on Linux.
    auto deep = root / std::string(60, 'd') / std::string(60, 'e') / "settings";
    auto first = claim(deep, "show\n");
    ASSERT_EQ(first.role, Role::first) << first.message;
    Taken taken;
    taken.serve(first.listener);
    EXPECT_EQ(claim(deep, "show\n").role, Role::handed_over);
    EXPECT_EQ(taken.wait_for(1), std::vector<std::string>{"show\n"});
}

TEST_F(SingleInstance, SomethingElseAtTheLocksPlaceIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& lock)> plant;
        const char* named;  // how the refusal names it
    };
    // Each kind would go wrong in its own way: opening through a link changes or creates its
    // target, opening a pipe with nobody at the other end can block, and a folder cannot be opened
    // for writing.
    const std::vector<Case> cases{
        {"a link to a file", [&](const auto& lock) { std::filesystem::create_symlink(root / "target", lock); }, " is a link"},
        {"a dangling link", [&](const auto& lock) { std::filesystem::create_symlink(root / "nothing", lock); }, " is a link"},
        {"a pipe", [](const auto& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, " is a named pipe"},
        {"a folder", [](const auto& lock) { std::filesystem::create_directory(lock); }, " is a folder"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::write_text(root / "target", "untouched");
        // Folders settings-1 to settings-4, so that no case meets what an earlier one planted.
        auto folder = root / ("settings-" + std::to_string(++n));
        std::filesystem::create_directories(folder);
        c.plant(folder / instance_lock_name);
        auto claimed = claim(folder, "show\n");
        EXPECT_EQ(claimed.role, Role::refused) << claimed.message;
        EXPECT_NE(claimed.message.find(instance_lock_name), std::string::npos) << claimed.message;
        EXPECT_TRUE(claimed.message.ends_with(c.named)) << claimed.message;
        // Shows that the link was not followed and its target cut short or written to.
        EXPECT_EQ(testing::read_text(root / "target"), "untouched");
        // An open that creates missing files would have made this one through the dangling link.
        EXPECT_FALSE(std::filesystem::exists(root / "nothing"));
    }
}

// Connects to the running program and sends nothing, as a stuck or hostile client would.
int silent_connection(const std::filesystem::path& folder) {
    // The caller owns the returned descriptor, also when the connect failed and was recorded as a
    // test failure.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    auto path = (folder / instance_socket_name).string();
    // Copies the closing zero too. The whole path must fit into sun_path, so this helper suits
    // short folder names.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return fd;
}

TEST_F(SingleInstance, ConnectionsThatSendNothingHoldUpNeitherTheProgramNorALaterStart) {
    auto first = claim(root / "settings", "show\n");
    ASSERT_EQ(first.role, Role::first) << first.message;
    Taken taken;
    // Each silent connection may hold on far longer than any later start waits.
    taken.serve(first.listener, 120s);
    std::vector<int> silent;
    // These hold on for up to 120 seconds while the later start waits 20, so its success cannot
    // come from their running out of time.
    for (int i = 0; i < 25; ++i) silent.push_back(silent_connection(root / "settings"));
    EXPECT_EQ(claim(root / "settings", "open\n/after the flood", 20s).role, Role::handed_over);
    EXPECT_EQ(taken.wait_for(1), std::vector<std::string>{"open\n/after the flood"});
    for (int fd : silent) ::close(fd);
}

// Connects to the socket in `folder` without waiting until its queue of
// connections not yet taken is full; returns them (the last one refused).
std::vector<int> fill_queue(const std::filesystem::path& folder) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    auto path = (folder / instance_socket_name).string();
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    std::vector<int> queued;
    // The bound ends the loop with a failure if the listener takes or queues everything.
    for (int i = 0; i < 4096; ++i) {
        // Without SOCK_NONBLOCK the connect that meets a full queue would block; with it the call
        // fails at once with EAGAIN, which marks the queue as full. Another error would mean the
        // socket itself is not usable.
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            EXPECT_EQ(errno, EAGAIN) << std::strerror(errno);
            ::close(fd);
            return queued;
        }
        queued.push_back(fd);
    }
    ADD_FAILURE() << "the queue never filled";
    return queued;
}

TEST_F(SingleInstance, ALaterStartFacingAFullQueueGivesUpWithinItsLimitOrIsTakenOnceThereIsRoom) {
    // On Linux a Unix socket queues one connection more than its backlog, so even 0 leaves room
    // for one.
    for (int backlog : {0, 1, 16}) {
        SCOPED_TRACE("backlog " + std::to_string(backlog));
        const auto folder = root / ("settings-" + std::to_string(backlog));
        auto first = claim(folder, "show\n");
        ASSERT_EQ(first.role, Role::first) << first.message;
        // A program that stopped taking connections, with its queue full.
        ASSERT_EQ(::listen(first.listener, backlog), 0);
        // The second listen call changed the backlog of the same socket, so the queue fills after
        // a few connections.
        auto queued = fill_queue(folder);

        // Unbounded, the start would wait in connect for as long as the queue stays full.
        auto given_up = std::async(std::launch::async, [&] { return claim(folder, "open\n/never", 200ms).role; });
        // A future from std::async waits for its task when it is destroyed, so leaving the test
        // with the start still blocked would hang. The 60 seconds are far above the start's own
        // 200ms.
        if (given_up.wait_for(testing::test_limit(60s)) != std::future_status::ready) {
            ::close(first.listener);  // lets a blocked connect go, so the failure is reported
            FAIL() << "the later start waited past its limit on a full queue";
        }
        EXPECT_EQ(given_up.get(), Role::no_answer);

        // The program takes connections again while a later start is still within its limit.
        auto handed = std::async(std::launch::async, [&] { return claim(folder, "open\n/once there is room", 60s).role; });
        Taken taken;
        // The queued connections send nothing and stand ahead of the later start. At 50ms each,
        // even 17 of them one after another take 850ms, well within its 60 seconds.
        taken.serve(first.listener, 50ms);
        EXPECT_EQ(handed.get(), Role::handed_over);
        // An exact match, so it also shows that the start that gave up did not leave its
        // "open\n/never" behind to be served later.
        EXPECT_EQ(taken.wait_for(1), std::vector<std::string>{"open\n/once there is room"});
        for (int fd : queued) ::close(fd);
    }
}

// Silent connections that are opened again the moment the program lets one go,
// so the socket stays crowded for as long as the crowd lives.
class ChurningCrowd {
public:
    // The worker starts after the list is filled. From then until it is joined it alone touches
    // fds_, which is why the list has no lock.
    ChurningCrowd(std::filesystem::path folder, int size) : folder_(std::move(folder)) {
        for (int i = 0; i < size; ++i) fds_.push_back(silent_connection(folder_));
        worker_ = std::thread([this] { churn(); });
    }
    // The worker is joined before the descriptors are closed, otherwise it could still poll or
    // replace them. Its 10ms poll timeout lets it notice the flag even when nothing happens.
    ~ChurningCrowd() {
        running_ = false;
        worker_.join();
        for (int fd : fds_) ::close(fd);
    }
    int reopened() const { return reopened_; }

private:
    void churn() {
        while (running_) {
            std::vector<pollfd> entries;
            // Built anew each round because the descriptors change. One becomes ready when the
            // program closes its end, which is how the worker learns it was let go.
            for (int fd : fds_) entries.push_back({fd, POLLIN, 0});
            // A timeout and an error both lead back to the check of running_.
            if (::poll(entries.data(), entries.size(), 10) <= 0) continue;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (!(entries[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                ::close(fds_[i]);
                // The new connection takes the old one's slot, so the crowd keeps its size.
                fds_[i] = silent_connection(folder_);
                ++reopened_;
            }
        }
    }
    std::filesystem::path folder_;
    std::vector<int> fds_;
    std::atomic<bool> running_{true};
    std::atomic<int> reopened_{0};
    std::thread worker_;
};

TEST_F(SingleInstance, EveryLaterStartIsTakenWhileACrowdThatIsLetGoComesBackAtOnce) {
    auto first = claim(root / "settings", "show\n");
    ASSERT_EQ(first.role, Role::first) << first.message;
    Taken taken;
    taken.serve(first.listener, 50ms);  // the crowd is let go quickly, and comes back
    // The fixed seed gives the same delays on each run.
    std::mt19937 random(20261218);
    std::vector<std::string> sent;
    for (int crowd_size : {17, 24, 40, 64}) {
        ChurningCrowd crowd(root / "settings", crowd_size);
        for (int i = 0; i < 5; ++i) {
            // Delays of 0 to 59ms spread the starts over the 50ms after which silent connections
            // are let go.
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 60));
            sent.push_back("open\n/crowd " + std::to_string(crowd_size) + " start " + std::to_string(i));
            EXPECT_EQ(claim(root / "settings", sent.back(), 20s).role, Role::handed_over) << sent.back();
        }
        // Without this the test could pass with a crowd that just sat there.
        EXPECT_GT(crowd.reopened(), 0) << "the program never let the crowd go";
    }
    // Twenty requests, 4 crowd sizes with 5 starts each, compared in order: each start has
    // returned before the next one is made.
    EXPECT_EQ(taken.wait_for(sent.size()), sent);
}

// A folder nobody can add a file to while it lives: immutable where this user
// may set that (root), otherwise without write permission. `held` is false when
// neither holds here (a user whose writes no mode stops).
class ReadOnlyFolder {
public:
    // Root is not stopped by mode bits, so the immutable flag is tried first and the mode is the
    // fallback. Whether either works is then found out by really trying to create a file, and
    // `held` records the result.
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        immutable_ = set_immutable(true);
        if (!immutable_) ::chmod(folder_.c_str(), 0500);
        const auto probe = folder_ / "probe";
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        held = fd < 0;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
        }
    }
    ~ReadOnlyFolder() {
        // The flag has to go first, since the mode of an immutable folder cannot be changed.
        // Afterwards the folder's contents can be deleted again.
        if (immutable_) set_immutable(false);
        ::chmod(folder_.c_str(), 0700);
    }
    bool held = false;

private:
    // Returns false where the folder cannot be opened, the file system has no such flags or the
    // user may not set them.
    bool set_immutable(bool on) {
        int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        // Skipped when the flags could not be read. Starting from the flags read keeps the
        // folder's other ones as they were.
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    std::filesystem::path folder_;
    bool immutable_ = false;
};

TEST_F(SingleInstance, ASettingsFolderThatCannotHoldTheLockStillLetsOnlyOneProgramRun) {
    std::filesystem::create_directories(root / "runtime");
    ::chmod((root / "runtime").c_str(), 0700);
    env.set("XDG_RUNTIME_DIR", (root / "runtime").string());
    {
        ReadOnlyFolder settings(root / "settings");
        if (!settings.held) GTEST_SKIP() << "no folder can be made read-only for this user";
        auto first = claim(root / "settings", "show\n");
        ASSERT_EQ(first.role, Role::first) << first.message;
        // The claim succeeded without a lock in the settings folder, so the lock must be somewhere
        // else.
        EXPECT_FALSE(std::filesystem::exists(root / "settings" / instance_lock_name));
        Taken taken;
        taken.serve(first.listener);
        // The later start has to arrive at the same fallback place, or it would find a free lock
        // and run as well.
        EXPECT_EQ(claim(root / "settings", "open\n/x").role, Role::handed_over);
        EXPECT_EQ(taken.wait_for(1), std::vector<std::string>{"open\n/x"});
    }
    {
        // The lock was made before the folder became read-only: later starts still find it there.
        auto first = claim(root / "earlier", "show\n");
        ASSERT_EQ(first.role, Role::first) << first.message;
        Taken taken;
        taken.serve(first.listener);
        // Made after the claim: the folder takes no new files now, but the lock already in it can
        // still be opened.
        ReadOnlyFolder settings(root / "earlier");
        // Going straight to the runtime folder because this one is read-only would find no lock
        // there and let a second program run.
        EXPECT_EQ(claim(root / "earlier", "open\n/y").role, Role::handed_over);
        EXPECT_EQ(taken.wait_for(1), std::vector<std::string>{"open\n/y"});
    }
    {
        // Neither place can hold it: the start is told why instead of running beside another.
        ReadOnlyFolder settings(root / "nowhere");
        ReadOnlyFolder runtime(root / "runtime-read-only");
        env.set("XDG_RUNTIME_DIR", (root / "runtime-read-only").string());
        auto start = claim(root / "nowhere", "show\n");
        EXPECT_EQ(start.role, Role::unguarded);
        EXPECT_NE(start.message.find(instance_lock_name), std::string::npos) << start.message;
        // The message has to name the fallback place too, not just the lock.
        EXPECT_NE(start.message.find("runtime-read-only"), std::string::npos) << start.message;
    }
}

}  // namespace
}  // namespace quorvane::platform
