/*
 * Keeps the chosen paths in one process-wide set behind a mutex. Entries are not removed, so a
 * path chosen once is accepted for the rest of the run, however often it is asked about.
 */
#include "platform/save_dialog_choices.hpp"

#include <mutex>
#include <set>

namespace quorvane::platform {
namespace {

struct Choices {
    std::mutex mutex;
    std::set<std::string> paths;
};

Choices& choices() {
    static Choices* instance = new Choices;  // never destroyed: detached tasks may still ask
    return *instance;
}

}  // namespace

void remember_save_dialog_choice(const std::string& path) {
    auto& c = choices();
    std::lock_guard lock(c.mutex);
    c.paths.insert(path);
}

bool chosen_in_save_dialog(const std::string& path) {
    auto& c = choices();
    std::lock_guard lock(c.mutex);
    return c.paths.count(path) != 0;
}

}  // namespace quorvane::platform
