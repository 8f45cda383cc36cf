#pragma once
// The web context the program's web views share.
#include <webkit2/webkit2.h>

namespace quorvane::framework {

// How often a web process measures its own memory, in seconds. It measures by reading
// /proc/self/smaps on the page's own thread, and a page that has read a large history
// holds thousands of mappings: one measurement then held the page for 100 ms and more.
// WebKit's own default, every 30 s, froze a history being scrolled at that rhythm.
inline constexpr double web_memory_check_interval_s = 600;

// A context with WebKit's defaults (its stored data and cache in the same folders as the
// default context's), but for how often its web processes measure their memory.
WebKitWebContext* create_web_context();

}  // namespace quorvane::framework
