/*
 * Maps editor values to command lines, lists the known editors and starts the chosen one. A value
 * found in the id table brings its own program and line style; any other value is taken as the
 * path of a custom program, which gets the path alone. Opening goes from checks of the text,
 * through the comparison with the stored choice, to the opening and approval of a custom program,
 * and launches last.
 */
#include "commands/shell/editors.hpp"

#include <array>
#include <optional>

#include "commands/command_failure.hpp"
#include "commands/shell/approved_program.hpp"
#include "commands/shell/chosen_editor.hpp"
#include "commands/shell/launch_path.hpp"
#include "platform/editor_launch.hpp"
#include "platform/path_lookup.hpp"

namespace quorvane::commands {

namespace {

// A row offered to the user, while EditorId holds what is accepted, aliases included. Each id here
// also needs a row there, or check_editor_value would treat it as a custom path and refuse it.
struct KnownEditor {
    const char* id;
    const char* name;
    const char* command;
};

constexpr std::array<KnownEditor, 9> known_editors{{
    {"vscode", "VS Code", "code"},
    {"vscode-insiders", "VS Code Insiders", "code-insiders"},
    {"cursor", "Cursor", "cursor"},
    {"rider", "JetBrains Rider", "rider"},
    {"idea", "IntelliJ IDEA", "idea"},
    {"webstorm", "WebStorm", "webstorm"},
    {"sublime", "Sublime Text", "subl"},
    {"atom", "Atom", "atom"},
    {"notepadpp", "Notepad++", "notepad++"},
}};

struct EditorId {
    std::string_view value;
    const char* program;
    LineStyle line_style;
};

// The size must match the rows: a spare element would have an empty value and a null program, and
// an empty editor would then match it.
constexpr std::array<EditorId, 14> editor_ids{{
    {"vscode", "code", LineStyle::go_to},
    {"code", "code", LineStyle::go_to},
    {"auto", "code", LineStyle::go_to},
    {"vscode-insiders", "code-insiders", LineStyle::go_to},
    {"code-insiders", "code-insiders", LineStyle::go_to},
    {"cursor", "cursor", LineStyle::go_to},
    {"idea", "idea", LineStyle::line_option},
    {"rider", "rider", LineStyle::line_option},
    {"webstorm", "webstorm", LineStyle::line_option},
    {"sublime", "subl", LineStyle::suffix},
    {"subl", "subl", LineStyle::suffix},
    {"atom", "atom", LineStyle::suffix},
    {"notepadpp", "notepad++", LineStyle::n_option},
    {"notepad++", "notepad++", LineStyle::n_option},
}};

constexpr std::size_t longest_custom_editor = 260;
// The length is given because the text holds a NUL, at which a plain C string would end.
constexpr std::string_view custom_editor_forbidden_chars("\n\r\0\"'&|<>^`%();!$", 17);

// Matches exactly, case included: "VSCode" is unknown here and is then refused as a path that is
// not absolute.
const EditorId* find_editor_id(const std::string& editor) {
    for (const auto& known : editor_ids)
        if (known.value == editor) return &known;
    return nullptr;
}

}  // namespace

EditorLaunch editor_arguments(const std::string& editor, const std::string& path, std::optional<std::uint32_t> line) {
    const EditorId* known = find_editor_id(editor);
    LineStyle style = known ? known->line_style : LineStyle::none;
    EditorLaunch launch{known ? known->program : editor, {}};
    if (!line || style == LineStyle::none) {
        launch.args = {path};
        return launch;
    }
    const std::string number = std::to_string(*line);
    switch (style) {
        case LineStyle::go_to:
            launch.args = {"-g", path + ":" + number};
            break;
        case LineStyle::line_option:
            launch.args = {"--line", number, path};
            break;
        case LineStyle::suffix:
            launch.args = {path + ":" + number};
            break;
        case LineStyle::n_option:
            launch.args = {"-n" + number, path};
            break;
        case LineStyle::none:
            break;
    }
    return launch;
}

std::optional<std::string> check_editor_value(const std::string& editor) {
    if (find_editor_id(editor)) return std::nullopt;
    // The length is counted in bytes, not characters.
    if (editor.empty() || editor.size() > longest_custom_editor || is_unc_like_path(editor)) return "Invalid editor";
    if (editor.find_first_of(custom_editor_forbidden_chars) != std::string::npos)
        return "Custom editor command contains disallowed characters";
    if (!platform::is_absolute_program_path(editor))
        return "A custom editor must be an absolute path to an installed program";
    return std::nullopt;
}

std::vector<Editor> detect_editors() {
    std::vector<Editor> editors;
    for (const auto& known : known_editors)
        editors.push_back({known.id, known.name, known.command, platform::program_on_search_path(known.command)});
    return editors;
}

void open_in_editor(std::string editor, std::string path, std::optional<std::uint32_t> line) {
    if (auto refusal = check_editor_value(editor)) throw CommandFailure(*refusal);
    require_launch_path(path);
    // Comes before anything is opened or asked, so a call naming another editor never raises a
    // dialog.
    require_chosen_editor(editor);
    auto chosen = editor_arguments(editor, path, line);
    // A custom editor is started as the very file that was checked and approved.
    std::optional<platform::OpenedProgram> custom;
    if (!find_editor_id(editor)) {
        custom = open_custom_editor(editor);
        require_approved_program(editor, *custom, "code editor", path);
    }
    // A known editor passes no opened program. `custom` lives until the function ends, so the
    // pointer stays valid throughout the call.
    auto outcome = platform::launch_detached(platform::editor_launch(chosen.program, chosen.args),
                                             custom ? &*custom : nullptr);
    if (!outcome.started()) throw CommandFailure("Failed to open editor '" + chosen.program + "': " + *outcome.error);
}

}  // namespace quorvane::commands
