#pragma once
#include <string>

namespace quorvane::commands {

// Opens an interactive terminal in the folder `path`: the first terminal of the
// platform's chain that can be started.
void open_terminal(std::string path);

}  // namespace quorvane::commands
