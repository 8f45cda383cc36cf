#pragma once
// A small Git LFS locking API server on 127.0.0.1 for the lock tests (no
// packaged server exists). It serves, under any path ending in "/locks":
//   POST /locks                  create a lock (409 when the path is locked)
//   GET  /locks                  list locks (optional path= and id= filters)
//   POST /locks/verify           {"ours": [...], "theirs": [...]} for the caller
//   POST /locks/<id>/unlock      release (403 for someone else's lock without force)
// Every request needs HTTP basic authentication; the user name is the lock
// owner. Requests without it get 401 so that Git LFS asks its credential helper.
//
//   LfsLockServer server;
//   repo.git({"config", "lfs.url", server.lfs_url()});
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace quorvane::testing {

class LfsLockServer {
public:
    LfsLockServer();
    ~LfsLockServer();
    LfsLockServer(const LfsLockServer&) = delete;
    LfsLockServer& operator=(const LfsLockServer&) = delete;

    int port() const { return port_; }
    // The LFS endpoint to configure as lfs.url.
    std::string lfs_url() const;
    // When false, /locks/verify answers 404 as servers without it do.
    std::atomic<bool> verify_supported{true};
    // Adds a lock held by `owner` directly, as another user would.
    std::string add_lock(const std::string& path, const std::string& owner);

private:
    struct Lock {
        std::string id, path, owner, locked_at;
    };
    void serve();
    void handle(int fd);
    std::string respond(const std::string& method, const std::string& target, const std::string& user,
                        const std::string& body, int& status);

    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, Lock> locks_;  // by id
    int next_id_ = 1;
};

}  // namespace quorvane::testing
