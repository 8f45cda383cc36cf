#include "platform/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/private_folder.hpp"
#include "platform/sha256.hpp"

namespace quorvane::platform {
namespace {

constexpr std::size_t longest_request = 64 * 1024;
constexpr const char* taken_reply = "taken\n";
// Connections read at one time; beyond it the one waiting longest is dropped.
constexpr std::size_t most_open_requests = 16;

std::string system_text(int error) { return std::generic_category().message(error); }

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        reset(other.release());
        return *this;
    }
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// The socket's address. A path too long for an address is reached through the
// folder's descriptor, which makes the path short whatever the folder's.
struct SocketAddress {
    sockaddr_un address{};
    Descriptor folder;
    bool ok = false;
};

void fill_address(SocketAddress& out, const std::filesystem::path& place, const std::string& name) {
    out.address.sun_family = AF_UNIX;
    std::string path = (place / name).string();
    if (path.size() >= sizeof out.address.sun_path) {
        Descriptor folder(::open(place.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0) return;
        path = "/proc/self/fd/" + std::to_string(folder.get()) + "/" + name;
        if (path.size() >= sizeof out.address.sun_path) return;
        out.folder.reset(folder.release());
    }
    std::memcpy(out.address.sun_path, path.c_str(), path.size() + 1);
    out.ok = true;
}

bool wait_for(int fd, short events, int limit_ms) {
    pollfd entry{fd, events, 0};
    for (;;) {
        int ready = ::poll(&entry, 1, limit_ms);
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0;
    }
}

int milliseconds_until(std::chrono::steady_clock::time_point until) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max()));
}

// Sends all of `bytes`, waiting for room in the socket's buffer until `until`
// (by default not at all: the running program never waits on a later start).
bool send_all(int fd, const std::string& bytes, std::chrono::steady_clock::time_point until = {}) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t wrote = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int left = milliseconds_until(until);
            if (left > 0 && wait_for(fd, POLLOUT, left)) continue;
            errno = ETIMEDOUT;
            return false;
        }
        if (wrote <= 0) return false;
        sent += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Reads until the peer closes its side, up to `limit` bytes, within `limit_ms` in all.
// `reset` is set when the peer let the connection go with what it was sent unread.
std::optional<std::string> read_until_closed(int fd, std::size_t limit, int limit_ms, bool& reset) {
    std::string bytes;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0 || !wait_for(fd, POLLIN, static_cast<int>(left))) return std::nullopt;
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) {
            reset = errno == ECONNRESET;
            return std::nullopt;
        }
        if (got == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > limit) return std::nullopt;
    }
}

// Sends the request to the running program; true once it said it took it.
bool hand_over(const SocketAddress& address, const std::string& request, std::chrono::milliseconds answer_limit) {
    const auto until = std::chrono::steady_clock::now() + answer_limit;
    for (;;) {
        // Non-blocking: a blocking connect waits, without a limit, while the
        // socket's queue of connections not yet taken is full; this one is
        // refused at once (EAGAIN) and tried again within the limit.
        Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (socket.get() < 0) return false;
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address.address), sizeof address.address) == 0) {
            bool reset = false;
            std::optional<std::string> reply;
            if (send_all(socket.get(), request, until)) {
                ::shutdown(socket.get(), SHUT_WR);
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
                reply = read_until_closed(socket.get(), 64, static_cast<int>(std::max<std::int64_t>(left.count(), 1)), reset);
            } else {
                reset = errno == EPIPE || errno == ECONNRESET;
            }
            if (reply && *reply == taken_reply) return true;
            // Let go unread (a crowd of other connections pushed this one out):
            // the running program did not take the request, so it is asked again.
            const bool let_go = reset || (reply && reply->empty());
            if (!let_go || std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        // The running program holds the lock but may not be listening yet, or
        // its queue is full (EAGAIN).
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The lock, opened without following a link; refused when it is not a regular file of this user.
struct OpenedLock {
    Descriptor lock;
    bool refused = false;
    int error = 0;  // open's errno when the lock could not be opened
    std::string message;
};

// What stands at `path`, as the refusal names it: "a link", "a folder", ...
std::string what_stands_at(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return "not a regular file";
    if (S_ISLNK(info.st_mode)) return "a link";
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISFIFO(info.st_mode)) return "a named pipe";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
    return "not a regular file";
}

// A folder that cannot hold a new file: read-only, immutable, full, not ours to write.
bool cannot_hold_files(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

OpenedLock open_lock(const std::filesystem::path& lock_path) {
    OpenedLock opened;
    opened.lock.reset(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
    // A lock made before its folder (or itself) was made read-only is still the lock: flock needs no write access.
    if (opened.lock.get() < 0 && cannot_hold_files(errno)) {
        const int could_not_make = errno;
        opened.lock.reset(::open(lock_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (opened.lock.get() < 0 && errno == ENOENT) errno = could_not_make;  // there is none: it cannot be made here
    }
    if (opened.lock.get() < 0) {
        int error = errno;
        opened.error = error;
        // O_NOFOLLOW fails on a link: a planted link is never taken as the lock, nor followed.
        opened.refused = error == ELOOP || error == EISDIR;
        opened.message = "the lock " + lock_path.string() +
                         (opened.refused ? " is " + what_stands_at(lock_path) : " cannot be opened: " + system_text(error));
        return opened;
    }
    struct stat info {};
    if (::fstat(opened.lock.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        opened.refused = true;
        opened.message = "the lock " + lock_path.string() + " is " +
                         (info.st_uid == ::geteuid() || !S_ISREG(info.st_mode) ? what_stands_at(lock_path) : "a file of another user");
        opened.lock.reset(-1);
    }
    return opened;
}

// One connection whose request is being read.
struct OpenRequest {
    Descriptor connection;
    std::string bytes;
    std::chrono::steady_clock::time_point until;
    std::uint64_t accepted_in = 0;  // the round of `serve` that accepted it
};

// Reads what arrived; true when the request is finished with (whole, broken or too long).
// A whole request is moved to `whole`.
bool read_arrived(OpenRequest& request, std::optional<std::string>& whole) {
    char buffer[4096];
    for (;;) {
        ssize_t got = ::recv(request.connection.get(), buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
        if (got == 0) {
            // A connection that closes having sent nothing asked for nothing.
            if (!request.bytes.empty()) whole = std::move(request.bytes);
            return true;
        }
        request.bytes.append(buffer, static_cast<std::size_t>(got));
        if (request.bytes.size() > longest_request) return true;
    }
}

// Reads what arrived on `request`; true when it is finished with. A whole
// request is answered as taken and moved to `taken`.
bool take_arrived(OpenRequest& request, std::vector<std::string>& taken) {
    std::optional<std::string> whole;
    if (!read_arrived(request, whole)) return false;
    if (whole) {
        send_all(request.connection.get(), taken_reply);
        taken.push_back(std::move(*whole));
    }
    return true;
}

// Accepts what waits on `listener`: only this same user's connections are kept.
// What a connection already sent is read at once, so a start that wrote its
// request before it was accepted is taken however many silent connections
// crowd the socket. When too many are open, the oldest one that has had a
// round of its own to speak is let go; none accepted in this round is, so a
// flood cannot push a request out before it was read.
void accept_waiting(int listener, std::deque<OpenRequest>& open, std::chrono::milliseconds read_limit,
                    std::uint64_t round, std::vector<std::string>& taken) {
    for (;;) {
        if (open.size() >= most_open_requests) {
            auto oldest = std::find_if(open.begin(), open.end(), [&](const OpenRequest& r) { return r.accepted_in != round; });
            if (oldest == open.end()) return;  // the rest wait in the backlog for the next round
            open.erase(oldest);
        }
        Descriptor connection(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (connection.get() < 0) return;
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(connection.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid()) continue;
        OpenRequest request{Descriptor(connection.release()), {}, std::chrono::steady_clock::now() + read_limit, round};
        if (!take_arrived(request, taken)) open.push_back(std::move(request));
    }
}

void serve(int listener, const std::function<void(std::string)>& on_request, std::chrono::milliseconds read_limit) {
    std::deque<OpenRequest> open;
    for (std::uint64_t round = 1;; ++round) {
        std::vector<pollfd> entries{{listener, POLLIN, 0}};
        for (const auto& request : open) entries.push_back({request.connection.get(), POLLIN, 0});
        int wait_ms = -1;
        const auto now = std::chrono::steady_clock::now();
        for (const auto& request : open) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(request.until - now).count() + 1;
            wait_ms = wait_ms < 0 ? static_cast<int>(std::max<std::int64_t>(left, 0))
                                  : std::min(wait_ms, static_cast<int>(std::max<std::int64_t>(left, 0)));
        }
        int ready = ::poll(entries.data(), entries.size(), wait_ms);
        if (ready < 0 && errno != EINTR) return;
        if (ready > 0 && (entries[0].revents & POLLNVAL)) return;  // the listener was closed
        std::vector<std::string> taken;
        std::deque<OpenRequest> still_open;
        const auto after = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < open.size(); ++i) {
            auto& request = open[i];
            if (ready > 0 && (entries[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) && take_arrived(request, taken)) continue;
            if (after < request.until) still_open.push_back(std::move(request));
        }
        open = std::move(still_open);
        if (ready > 0 && (entries[0].revents & POLLIN)) accept_waiting(listener, open, read_limit, round, taken);
        for (auto& request : taken) on_request(std::move(request));
    }
}

// Where the lock and socket go when the settings folder cannot hold them: this
// user's runtime folder, in a folder named by the settings folder's real path,
// so every start of that folder still finds them. Empty (with `why`) when that
// place is not this user's private folder.
std::filesystem::path runtime_place_of(const std::filesystem::path& place, std::string& why) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::filesystem::path base = runtime && *runtime == '/' ? std::filesystem::path(runtime) : std::filesystem::temp_directory_path();
    const std::filesystem::path mine = base / ("quorvane-" + std::to_string(::geteuid()));
    const std::filesystem::path folder = mine / sha256_hex(place.string()).substr(0, 32);
    if (auto error = create_private_folders(folder)) {
        why = "the folder " + folder.string() + " cannot be made: " + error.message();
        return {};
    }
    for (const auto& at : {mine, folder}) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
            (info.st_mode & 077) != 0) {
            why = "the folder " + at.string() + " is not this user's private folder";
            return {};
        }
    }
    return folder;
}

}  // namespace

InstanceClaim claim_single_instance(const std::filesystem::path& guarded, const std::string& request,
                                    std::chrono::milliseconds answer_limit) {
    InstanceClaim claim;
    if (auto error = create_private_folders(guarded)) {
        claim.message = "the folder " + guarded.string() + " cannot be made: " + error.message();
        return claim;
    }
    // The folder by its real path: a HOME reached through a link names the same lock.
    std::error_code error;
    std::filesystem::path place = std::filesystem::canonical(guarded, error);
    if (error) {
        claim.message = "the folder " + guarded.string() + " cannot be resolved: " + error.message();
        return claim;
    }
    std::filesystem::path lock_path = place / instance_lock_name;
    auto opened = open_lock(lock_path);
    if (opened.lock.get() < 0 && !opened.refused && cannot_hold_files(opened.error)) {
        std::string why;
        auto runtime_place = runtime_place_of(place, why);
        if (runtime_place.empty()) {
            claim.message = opened.message + ", and " + why;
            return claim;
        }
        place = runtime_place;
        lock_path = place / instance_lock_name;
        opened = open_lock(lock_path);
    }
    if (opened.lock.get() < 0) {
        claim.message = opened.message;
        if (opened.refused) claim.role = InstanceClaim::Role::refused;
        return claim;
    }
    Descriptor& lock = opened.lock;
    SocketAddress address;
    fill_address(address, place, instance_socket_name);
    if (!address.ok) {
        claim.message = "the socket's path is too long";
        return claim;
    }

    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            claim.message = "the lock " + lock_path.string() + " cannot be taken: " + system_text(errno);
            return claim;
        }
        claim.role = hand_over(address, request, answer_limit) ? InstanceClaim::Role::handed_over
                                                               : InstanceClaim::Role::no_answer;
        return claim;
    }

    // The lock is ours (and goes with the process, whatever way it ends): a
    // socket left by an earlier run is stale.
    ::unlink(address.address.sun_path);
    Descriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener.get() < 0 ||
        ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address.address), sizeof address.address) != 0 ||
        ::listen(listener.get(), 16) != 0) {
        claim.message = "the socket cannot be made: " + system_text(errno);
        claim.role = InstanceClaim::Role::first;  // still the only program: the lock is held
        lock.release();
        return claim;
    }
    // The folder is the owner's alone already; the socket says so of itself too.
    ::chmod(address.address.sun_path, 0600);
    lock.release();  // held for the rest of the run
    claim.role = InstanceClaim::Role::first;
    claim.listener = listener.release();
    return claim;
}

void serve_instance_requests(int listener, std::function<void(std::string)> on_request,
                             std::chrono::milliseconds read_limit) {
    std::thread([listener, on_request = std::move(on_request), read_limit] { serve(listener, on_request, read_limit); })
        .detach();
}

}  // namespace quorvane::platform
