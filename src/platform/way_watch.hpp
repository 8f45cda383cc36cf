#pragma once
// Whether the way from a folder to some files below it stayed as it was while
// another program (git) read them. The folders on the way are opened one at a
// time from the one before, never through a link, and each is watched for its
// entries on the way being added, removed or renamed, so a folder swapped for a
// link to somewhere else and back while the files were read is seen, however
// short the swap: the watch is on the folders themselves, not on a look at them
// before and after.
//
//   platform::WayWatch watch(root);
//   watch.add("sub/f.txt");            // before the read
//   ... git reads sub/f.txt ...
//   if (!watch.unchanged()) ...        // the answer may come from elsewhere
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace quorvane::platform {

class WayWatch {
public:
    explicit WayWatch(const std::filesystem::path& root);
    ~WayWatch();
    WayWatch(const WayWatch&) = delete;
    WayWatch& operator=(const WayWatch&) = delete;

    // Watches the way to `relative` ("/"-separated, below the root): each folder
    // on it for the next name on the way, the last folder for the file's name. A
    // folder that is missing, or is a link or no folder now, ends the way there
    // (its name is still watched in the folder before). False only when a watch
    // could not be kept (the system's limit on watches reached, say).
    bool add(std::string_view relative);

    // False once a name on a watched way was added, removed or renamed, a watched
    // folder was moved or removed, or events were lost, and from then on; also
    // when a watch could not be kept.
    bool unchanged();

private:
    // Watches the open folder `descriptor` for `name`; false when it cannot.
    bool watch_name(int descriptor, const std::string& name);

    int root_ = -1;
    int inotify_ = -1;
    bool changed_ = false;
    // The names watched in each watched folder, by its watch.
    std::unordered_map<int, std::unordered_set<std::string>> names_;
};

}  // namespace quorvane::platform
