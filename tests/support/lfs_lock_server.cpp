/*
 * Answers Git LFS lock requests over HTTP on the loopback address, from a table kept in memory.
 * The constructor opens the socket and starts one thread, which takes connections one after
 * another; handle() reads a single request, asks for credentials or passes it to respond(), and
 * sends the reply. The lock table and the id counter are shared between that thread and
 * add_lock(), so both sides hold mutex_ while using them.
 */
#include "support/lfs_lock_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace quorvane::testing {
namespace {

using Json = nlohmann::ordered_json;

// bits is the number of unread bits less eight, so a byte is ready once it reaches zero. For
// "dTpw" it goes -2, 4 (gives 'u'), 2 (gives ':') and 0 (gives 'p'), making "u:p". The "=" padding
// is not in the alphabet and ends the loop.
std::string base64_decode(const std::string& in) {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int value = 0, bits = -8;
    for (char c : in) {
        auto pos = chars.find(c);
        if (pos == std::string::npos) break;
        value = (value << 6) + static_cast<int>(pos);
        bits += 6;
        if (bits >= 0) {
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
            bits -= 8;
        }
    }
    return out;
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, hence the cast to unsigned char.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Query values come form-encoded, as git-lfs sends them: "Content%2FHero+Asset.bin".
std::string form_decode(const std::string& in) {
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '+') {
            out.push_back(' ');
        } else if (in[i] == '%' && i + 2 < in.size() && std::isxdigit(static_cast<unsigned char>(in[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(in[i + 2]))) {
            // "%2F" becomes "/": the two digits are skipped here and the "%" by the loop's own
            // step. A "%" without two hex digits after it is kept as it stands.
            out.push_back(static_cast<char>(std::stoi(in.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(in[i]);
        }
    }
    return out;
}

// For "/locks?path=a%2Fb&id=3" and "path" this gives "a/b". Pairs are split before decoding, so an
// encoded "&" stays inside its value. A missing key and an empty value both give an empty string.
std::string query_value(const std::string& target, const std::string& key) {
    auto q = target.find('?');
    if (q == std::string::npos) return {};
    std::string query = target.substr(q + 1);
    std::size_t start = 0;
    while (start <= query.size()) {
        auto amp = query.find('&', start);
        std::string pair = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        if (pair.rfind(key + "=", 0) == 0) return form_decode(pair.substr(key.size() + 1));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return {};
}

}  // namespace

LfsLockServer::LfsLockServer() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listen_fd_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back below, so servers
    // running at once do not collide.
    addr.sin_port = 0;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 16) != 0)
        throw std::runtime_error("bind or listen failed");
    socklen_t length = sizeof addr;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &length);
    port_ = ntohs(addr.sin_port);
    // Started last, when the socket already listens and port_ is known; a client that connects
    // before the thread runs waits in the queue.
    thread_ = std::thread([this] { serve(); });
}

// The socket is closed only after the join, so the thread never polls a descriptor number that has
// been reused. The join also waits for a connection still being handled.
LfsLockServer::~LfsLockServer() {
    stopping_ = true;
    ::shutdown(listen_fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(listen_fd_);
}

std::string LfsLockServer::lfs_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/repo.git/info/lfs"; }

// Lets a test plant a lock for any owner. Unlike a POST, it does not check whether the path is
// already locked.
std::string LfsLockServer::add_lock(const std::string& path, const std::string& owner) {
    std::lock_guard lock(mutex_);
    std::string id = std::to_string(next_id_++);
    locks_[id] = {id, path, owner, "2024-01-01T12:00:00Z"};
    return id;
}

void LfsLockServer::serve() {
    while (!stopping_) {
        pollfd p{listen_fd_, POLLIN, 0};
        // The 100 ms limit brings the loop back to stopping_ even when nobody connects; a timeout
        // and an error both just go round again.
        if (::poll(&p, 1, 100) <= 0) continue;
        int fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd < 0) continue;
        handle(fd);
        ::close(fd);
    }
}

// Returning early, when the client closes or the connection fails, sends no further reply; serve()
// closes the descriptor afterwards.
void LfsLockServer::handle(int fd) {
    std::string data;
    char buffer[4096];
    std::size_t header_end = std::string::npos;
    while (header_end == std::string::npos) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        data.append(buffer, static_cast<std::size_t>(n));
        // Searches all the data so far, because the blank line may be split between two reads.
        header_end = data.find("\r\n\r\n");
    }
    std::string head = data.substr(0, header_end);
    std::string method = head.substr(0, head.find(' '));
    // In "GET /x HTTP/1.1" the method is 3 long and the second space is at 6, so the target starts
    // at 4 and is 6 - 3 - 1 = 2 long.
    std::string target = head.substr(method.size() + 1, head.find(' ', method.size() + 1) - method.size() - 1);
    std::size_t content_length = 0;
    std::string user;
    std::size_t line_start = head.find("\r\n") + 2;
    while (line_start < head.size()) {
        std::size_t line_end = head.find("\r\n", line_start);
        std::string line = head.substr(line_start, line_end == std::string::npos ? std::string::npos : line_end - line_start);
        auto colon = line.find(':');
        if (colon != std::string::npos) {
            // HTTP header names ignore case, so they are compared in lower case.
            std::string name = lower(line.substr(0, colon));
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            if (name == "content-length") content_length = std::stoul(value);
            if (name == "authorization" && value.rfind("Basic ", 0) == 0) {
                std::string pair = base64_decode(value.substr(6));
                // Only the name before the first colon is kept; the password is not compared with
                // anything.
                user = pair.substr(0, pair.find(':'));
            }
        }
        if (line_end == std::string::npos) break;
        line_start = line_end + 2;
    }
    // The reads for the headers may already have brought part of the body; the loop fetches the
    // rest up to Content-Length, which counts as 0 when absent.
    std::string body = data.substr(header_end + 4);
    while (body.size() < content_length) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        body.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 200;
    std::string payload;
    std::string extra;
    // No Basic credentials, or an empty name, gets a 401 that asks for them, so respond() can
    // count on a user name.
    if (user.empty()) {
        status = 401;
        payload = R"({"message":"Credentials needed"})";
        extra = "LFS-Authenticate: Basic realm=\"locks\"\r\n";
    } else {
        payload = respond(method, target, user, body, status);
    }
    // Any status not listed here is sent as "Not Found", so a new one needs its own case.
    const char* reason = status == 200 ? "OK" : status == 201 ? "Created" : status == 401 ? "Unauthorized"
                         : status == 403 ? "Forbidden" : status == 409 ? "Conflict" : "Not Found";
    std::string response = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                           "\r\nContent-Type: application/vnd.git-lfs+json\r\nContent-Length: " +
                           std::to_string(payload.size()) + "\r\n" + extra + "Connection: close\r\n\r\n" + payload;
    std::size_t sent = 0;
    while (sent < response.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished
        // client into an error return instead of a SIGPIPE that could end the test process.
        ssize_t n = ::send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

// status arrives as 200 and is changed only for other outcomes. The lock is held throughout, so
// add_lock() cannot alter the table during a loop.
std::string LfsLockServer::respond(const std::string& method, const std::string& target, const std::string& user,
                                   const std::string& body, int& status) {
    std::lock_guard guard(mutex_);
    auto as_json = [](const Lock& l) {
        return Json{{"id", l.id}, {"path", l.path}, {"locked_at", l.locked_at}, {"owner", {{"name", l.owner}}}};
    };
    std::string path = target.substr(0, target.find('?'));
    auto locks_at = path.find("/locks");
    if (locks_at == std::string::npos) {
        status = 404;
        return R"({"message":"Not found"})";
    }
    // Skips the six characters of "/locks": empty for the list itself, "/7/unlock" for releasing
    // lock 7. Whatever precedes "/locks" is ignored.
    std::string rest = path.substr(locks_at + 6);
    // An empty body becomes an empty object, so that value() below can fall back to its defaults.
    Json request = body.empty() ? Json::object() : Json::parse(body, nullptr, false);
    if (method == "GET" && rest.empty()) {
        Json list = Json::array();
        // An empty filter matches every lock; when both are given, both must match.
        std::string want_path = query_value(target, "path"), want_id = query_value(target, "id");
        for (const auto& [id, l] : locks_)
            if ((want_path.empty() || l.path == want_path) && (want_id.empty() || l.id == want_id)) list.push_back(as_json(l));
        return Json{{"locks", list}, {"next_cursor", ""}}.dump();
    }
    if (method == "POST" && rest.empty()) {
        std::string file = request.value("path", "");
        // The table is keyed by id, so the path has to be searched for. A locked path is refused
        // even to its own owner, with the existing lock in the reply.
        for (const auto& [id, l] : locks_)
            if (l.path == file) {
                status = 409;
                return Json{{"lock", as_json(l)}, {"message", "already created lock"}}.dump();
            }
        std::string id = std::to_string(next_id_++);
        locks_[id] = {id, file, user, "2024-01-01T12:00:00Z"};
        status = 201;
        return Json{{"lock", as_json(locks_[id])}}.dump();
    }
    // With verify_supported off, this request falls through to the 404 at the end.
    if (method == "POST" && rest == "/verify" && verify_supported) {
        Json ours = Json::array(), theirs = Json::array();
        for (const auto& [id, l] : locks_) (l.owner == user ? ours : theirs).push_back(as_json(l));
        return Json{{"ours", ours}, {"theirs", theirs}, {"next_cursor", ""}}.dump();
    }
    if (method == "POST" && rest.size() > 8 && rest.substr(rest.size() - 7) == "/unlock") {
        // "/7/unlock" is 9 long, so the id is the 9 - 8 = 1 character after the first slash. The
        // size check above demands at least one such character.
        std::string id = rest.substr(1, rest.size() - 8);
        auto found = locks_.find(id);
        if (found == locks_.end()) {
            status = 404;
            return R"({"message":"unknown lock"})";
        }
        // force matters only for someone else's lock, and counts as false when absent.
        if (found->second.owner != user && !request.value("force", false)) {
            status = 403;
            return R"({"message":"lock is owned by someone else"})";
        }
        // Built before the erase, which invalidates found.
        Json released{{"lock", as_json(found->second)}};
        locks_.erase(found);
        return released.dump();
    }
    status = 404;
    return R"({"message":"Not found"})";
}

}  // namespace quorvane::testing
