/*
 * Chains three steps on one view: the load finishes, a script waits for two animation frames, and
 * its completion writes the line.
 */
#include "framework/first_paint_probe.hpp"

#include <webkit2/webkit2.h>

#include <cstdio>

namespace quorvane::framework {
namespace {

void on_painted(GObject* view, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value) g_object_unref(value);
    if (error) g_error_free(error);
    std::fputs("first-paint\n", stderr);
    std::fflush(stderr);
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    // Disconnecting first makes this a one-time report; later loads in the view write nothing.
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(on_load_changed), nullptr);
    // A frame callback runs before its frame is painted, so the second one comes after the first
    // frame's turn.
    static const char body[] =
        "return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r(true))));";
    webkit_web_view_call_async_javascript_function(view, body, -1, nullptr, nullptr, nullptr, nullptr, on_painted,
                                                   nullptr);
}

}  // namespace

void report_first_paint(WebKitWebView* view) {
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
}

}  // namespace quorvane::framework
