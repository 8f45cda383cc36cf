#pragma once
// Stamps that change whenever a file or a folder is rewritten, replaced, added
// or removed, read without opening any file: for telling cheaply whether a set
// of small files (a repository's references) is still as it was.
#include <string>

namespace quorvane::platform {

// Appends the path's stamp (identity, size, modification and change times) to
// `out`, or a mark for "absent" when nothing is there.
void append_path_stamp(const std::string& path, std::string& out);

// Appends the stamps of a folder and of everything inside it, folders included,
// recursively (links are not followed); only the mark for "absent" when the
// folder is not there.
void append_tree_stamps(const std::string& folder, std::string& out);

}  // namespace quorvane::platform
