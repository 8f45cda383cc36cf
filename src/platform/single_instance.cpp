#include "platform/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/private_folder.hpp"
#include "platform/sha256.hpp"

namespace quorvane::platform {
namespace {

constexpr std::size_t longest_request = 64 * 1024;
constexpr const char* taken_reply = "taken\n";
// How long the running program waits for a connected start to send its request.
constexpr int request_read_limit_ms = 2000;

std::string system_text(int error) { return std::generic_category().message(error); }

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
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

bool send_all(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t wrote = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        sent += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Reads until the peer closes its side, up to `limit` bytes, within `limit_ms` in all.
std::optional<std::string> read_until_closed(int fd, std::size_t limit, int limit_ms) {
    std::string bytes;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0 || !wait_for(fd, POLLIN, static_cast<int>(left))) return std::nullopt;
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > limit) return std::nullopt;
    }
}

// Sends the request to the running program; true once it said it took it.
bool hand_over(const SocketAddress& address, const std::string& request, std::chrono::milliseconds answer_limit) {
    const auto until = std::chrono::steady_clock::now() + answer_limit;
    for (;;) {
        Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (socket.get() < 0) return false;
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address.address), sizeof address.address) == 0) {
            if (!send_all(socket.get(), request)) return false;
            ::shutdown(socket.get(), SHUT_WR);
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            auto reply = read_until_closed(socket.get(), 64, static_cast<int>(std::max<std::int64_t>(left.count(), 1)));
            return reply && *reply == taken_reply;
        }
        // The running program holds the lock but may not be listening yet.
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace

InstanceClaim claim_single_instance(const std::filesystem::path& place, const std::filesystem::path& guarded,
                                    const std::string& request, std::chrono::milliseconds answer_limit) {
    InstanceClaim claim;
    if (auto error = create_private_folders(place)) {
        claim.message = "the folder " + place.string() + " cannot be made: " + error.message();
        return claim;
    }
    // Named after the settings folder: programs of other settings folders (other
    // HOMEs, as tests use) each have their own.
    const std::string name = "quorvane-" + sha256_hex(guarded.string()).substr(0, 16);
    const std::filesystem::path lock_path = place / (name + ".lock");
    Descriptor lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock.get() < 0) {
        claim.message = "the lock " + lock_path.string() + " cannot be opened: " + system_text(errno);
        return claim;
    }
    SocketAddress address;
    fill_address(address, place, name + ".socket");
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
        ::listen(listener.get(), 8) != 0) {
        claim.message = "the socket cannot be made: " + system_text(errno);
        claim.role = InstanceClaim::Role::first;  // still the only program: the lock is held
        lock.release();
        return claim;
    }
    lock.release();  // held for the rest of the run
    claim.role = InstanceClaim::Role::first;
    claim.listener = listener.release();
    return claim;
}

std::optional<std::string> take_instance_request(int listener) {
    Descriptor connection(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
    if (connection.get() < 0) return std::nullopt;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(connection.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid())
        return std::nullopt;
    auto request = read_until_closed(connection.get(), longest_request, request_read_limit_ms);
    if (!request) return std::nullopt;
    send_all(connection.get(), taken_reply);
    return request;
}

}  // namespace quorvane::platform
