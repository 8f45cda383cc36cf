#pragma once
#include <string>

namespace quorvane::commands {

// Shows `path` selected in the file manager, without waiting for it.
void show_in_file_explorer(std::string path);

}  // namespace quorvane::commands
