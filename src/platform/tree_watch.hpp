#pragma once
// Whether anything inside a few folder trees may have changed since the watch
// began, answered without reading the trees again: for keeping a result worked
// out from many small files (a repository's references) while none of them
// changed. A watch that cannot be kept (the system's limit on watches reached,
// a folder that cannot be read) says "changed" from the start, so its user
// reads the files as it would without it. A folder not there at all is not
// watched: whether it appears is for the user to see.
#include <mutex>
#include <string>
#include <vector>

namespace quorvane::platform {

class TreeWatch {
public:
    // Watches every folder inside `folders`, recursively; links are not followed.
    explicit TreeWatch(const std::vector<std::string>& folders);
    ~TreeWatch();
    TreeWatch(const TreeWatch&) = delete;
    TreeWatch& operator=(const TreeWatch&) = delete;

    // False once a file or folder inside was written, added, removed, renamed or
    // had its attributes changed, and from then on; also for a watch never kept.
    // A false answer may come for a change that was undone since.
    bool unchanged();

private:
    std::mutex mutex_;
    int fd_ = -1;
    bool changed_ = false;
};

}  // namespace quorvane::platform
