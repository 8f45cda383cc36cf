#pragma once
// The user's code editor: which known editors are installed, and opening a
// file or folder in the chosen one.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::commands {

struct Editor {
    std::string id;
    std::string name;
    std::string command;
    bool installed = false;
};

// How an editor value of the settings opens a path, with or without a line.
enum class LineStyle {
    go_to,        // "-g", P:L
    line_option,  // "--line", L, P
    suffix,       // P:L
    n_option,     // "-nL", P
    none,         // P only (a custom editor)
};

struct EditorLaunch {
    std::string program;
    std::vector<std::string> args;

    bool operator==(const EditorLaunch&) const = default;
};

// The program and arguments of an editor value (a known id, or the custom
// editor's own program) for `path` and an optional line.
EditorLaunch editor_arguments(const std::string& editor, const std::string& path, std::optional<std::uint32_t> line);

// Nothing when `editor` is a known id or a custom editor that may be started,
// else the refusal message.
std::optional<std::string> check_editor_value(const std::string& editor);

// The nine known editors, in their fixed order, each marked installed when its
// command is on the search path.
std::vector<Editor> detect_editors();

// Opens `path` in `editor` (a known id or the absolute path of a program),
// without waiting for it; `editor` must be the one chosen in the settings.
void open_in_editor(std::string editor, std::string path, std::optional<std::uint32_t> line);

}  // namespace quorvane::commands
