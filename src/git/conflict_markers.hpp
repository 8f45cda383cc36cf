#pragma once
// Whether a file's text still holds the markers git writes into a file it could
// not merge, so marking it resolved does not commit them.
#include <string_view>

namespace quorvane::git {

// True when a line starting "<<<<<<< " is followed by a line "=======" and then
// by a line starting ">>>>>>> ", as git writes them (a lone "=======", a
// heading's underline, is no conflict). Lines may end in "\n" or "\r\n".
bool holds_conflict_markers(std::string_view text);

}  // namespace quorvane::git
