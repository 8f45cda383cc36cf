/*
 * Creates a web context with a longer memory polling interval, passed at construction because the
 * property cannot be set later; the context keeps its own copy.
 */
#include "framework/web_context.hpp"

namespace quorvane::framework {

WebKitWebContext* create_web_context() {
    WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_poll_interval(memory, web_memory_check_interval_s);
    auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", memory, nullptr));
    webkit_memory_pressure_settings_free(memory);
    return context;
}

}  // namespace quorvane::framework
