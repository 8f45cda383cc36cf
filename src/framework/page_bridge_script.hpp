#pragma once
#include <string>

namespace quorvane::framework {

// The script injected at document start into the top frame of the program's own
// pages: defines window.__QUORVANE_IPC__ (invoke, channel callbacks) and posts
// calls to the host with this run's token, which other frames cannot read.
std::string bridge_script(const std::string& token);

}  // namespace quorvane::framework
