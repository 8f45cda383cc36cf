#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace quorvane::framework {

// Start-up diagnostics (QUORVANE_TRACE_STARTUP=1): once the view's page has
// loaded and two animation frames have run, writes "first-paint" to standard
// error. Used by the start-up benchmark, for the program and its baseline alike.
void report_first_paint(WebKitWebView* view);

}  // namespace quorvane::framework
