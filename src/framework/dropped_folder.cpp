/*
 * Reduces a drop's address list to one folder path, and wraps such a path in a script that raises
 * an event in the page.
 */
#include "framework/dropped_folder.hpp"

#include <glib.h>

#include <nlohmann/json.hpp>
#include <vector>

namespace quorvane::framework {

std::optional<std::string> dropped_folder(std::string_view uri_list) {
    std::vector<std::string> uris;
    std::size_t start = 0;
    // For "a\n" the second round sees an empty line, which is dropped; start then passes the size
    // and the loop ends.
    while (start <= uri_list.size()) {
        std::size_t end = uri_list.find('\n', start);
        if (end == std::string_view::npos) end = uri_list.size();
        std::string line(uri_list.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // In text/uri-list a line starting with # is a comment.
        if (!line.empty() && line.front() != '#') uris.push_back(line);
        start = end + 1;
    }
    if (uris.size() != 1) return std::nullopt;
    gchar* path = g_filename_from_uri(uris.front().c_str(), nullptr, nullptr);
    if (!path) return std::nullopt;
    std::string folder(path);
    g_free(path);
    if (!g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) return std::nullopt;
    return folder;
}

std::string folder_drop_script(const std::string& path) {
    nlohmann::json detail = {{"path", path}};
    // Paths need not be valid UTF-8; replacing bad bytes keeps dump from throwing.
    return "window.dispatchEvent(new CustomEvent(\"quorvane:folder-drop\",{detail:" +
           detail.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "}))";
}

}  // namespace quorvane::framework
