#pragma once
// Programs that run the file they are handed (shells, script interpreters) or
// start another program named in their arguments: none of them is an editor.
#include <string_view>

namespace quorvane::platform {

// Whether the program file named `file_name` (the last component of its real
// path, links resolved) is a shell, an interpreter or a program starter; a
// version suffix ("python3.11", "perl5.36") is ignored.
bool is_command_interpreter(std::string_view file_name);

}  // namespace quorvane::platform
