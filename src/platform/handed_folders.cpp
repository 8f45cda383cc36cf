#include "platform/handed_folders.hpp"

#include <mutex>
#include <utility>

namespace quorvane::platform {
namespace {

// Far more than any user hands over before the page listens; a flood keeps the newest.
constexpr std::size_t most_waiting_folders = 64;

std::mutex waiting_lock;
std::vector<std::string> waiting;

}  // namespace

void hand_folder(std::string folder) {
    std::lock_guard lock(waiting_lock);
    if (waiting.size() >= most_waiting_folders) waiting.erase(waiting.begin());
    waiting.push_back(std::move(folder));
}

std::vector<std::string> take_handed_folders() {
    std::lock_guard lock(waiting_lock);
    return std::exchange(waiting, {});
}

}  // namespace quorvane::platform
