#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::framework {

// The folder a drop names: the text/uri-list of a drop holding exactly one
// local file:// address that is a folder; nothing for anything else (files,
// several items, remote addresses).
std::optional<std::string> dropped_folder(std::string_view uri_list);

// The page script that tells the page a folder was dropped on the window.
std::string folder_drop_script(const std::string& path);

}  // namespace quorvane::framework
