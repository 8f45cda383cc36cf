/*
 * Runs a callable on a joinable pthread whose attributes ask for the given stack size, and reports
 * a failed start as text.
 */
#include "platform/sized_thread.hpp"

#include <pthread.h>

#include <cstring>

namespace quorvane::platform {

std::string run_on_thread_with_stack(std::size_t stack_size, const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_size);
    pthread_t thread;
    // The thread borrows the caller's callable uncopied; the join below keeps it valid until the
    // thread is done.
    auto* job = const_cast<std::function<void()>*>(&work);
    int failed = pthread_create(
        &thread, &attributes,
        [](void* data) -> void* {
            (*static_cast<std::function<void()>*>(data))();
            return nullptr;
        },
        job);
    pthread_attr_destroy(&attributes);
    if (failed) return std::strerror(failed);
    pthread_join(thread, nullptr);
    return {};
}

}  // namespace quorvane::platform
