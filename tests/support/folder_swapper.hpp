#pragma once
// A thread that swaps a folder for a link to another folder and back, as fast
// as it can, for as long as it lives: for showing that a reader never reads
// through the link, whatever the moment the swap falls on.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace quorvane::testing {

class FolderSwapper {
public:
    FolderSwapper(const std::filesystem::path& folder, const std::filesystem::path& link_target)
        : folder_(folder.string()), kept_(folder.string() + ".kept"), target_(link_target.string()) {
        thread_ = std::thread([this] {
            while (!done_) {
                if (std::rename(folder_.c_str(), kept_.c_str()) != 0) continue;
                if (::symlink(target_.c_str(), folder_.c_str()) == 0) {
                    std::this_thread::yield();
                    ::unlink(folder_.c_str());
                }
                std::rename(kept_.c_str(), folder_.c_str());
            }
        });
    }
    ~FolderSwapper() {
        done_ = true;
        thread_.join();
    }
    FolderSwapper(const FolderSwapper&) = delete;
    FolderSwapper& operator=(const FolderSwapper&) = delete;

private:
    std::string folder_, kept_, target_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace quorvane::testing
