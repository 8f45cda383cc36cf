/*
 * Passes each request from the listener's callback to the main loop, where the registered
 * application answers it.
 */
#include "framework/later_starts.hpp"

#include <glib.h>

#include "framework/application.hpp"
#include "framework/instance_request.hpp"
#include "platform/handed_folders.hpp"
#include "platform/single_instance.hpp"

namespace quorvane::framework {
namespace {

// Read and written on the main thread only.
Application* answering_app = nullptr;

gboolean answer_on_main_thread(gpointer) {
    // Without a registered application nothing is answered; the source is removed after one run
    // either way.
    if (answering_app) answering_app->answer_instance_request();
    return G_SOURCE_REMOVE;
}

}  // namespace

void serve_later_starts(int listener) {
    platform::serve_instance_requests(listener, [](std::string request) {
        // Handing the folder over before queuing the idle call has it in place when the answer
        // runs.
        if (auto folder = requested_folder(request)) platform::hand_folder(std::move(*folder));
        g_idle_add(answer_on_main_thread, nullptr);
    });
}

void answer_later_starts_with(Application* app) { answering_app = app; }

}  // namespace quorvane::framework
