#include "platform/background_close.hpp"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace quorvane::platform {
namespace {

// Lives as long as the process: the closing thread may still run while static
// objects are destroyed at exit.
struct Closer {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<int> waiting;

    Closer() {
        std::thread([this] {
            std::unique_lock lock(mutex);
            while (true) {
                wake.wait(lock, [this] { return !waiting.empty(); });
                const int descriptor = waiting.front();
                waiting.pop_front();
                lock.unlock();
                ::close(descriptor);
                lock.lock();
            }
        }).detach();
    }
};

Closer& closer() {
    static Closer* const instance = new Closer();
    return *instance;
}

}  // namespace

void close_in_background(int descriptor) {
    if (descriptor < 0) return;
    Closer& c = closer();
    {
        std::lock_guard lock(c.mutex);
        c.waiting.push_back(descriptor);
    }
    c.wake.notify_one();
}

}  // namespace quorvane::platform
