/*
 * Turns the stored preferences text into one editor value and holds callers to it. A request to
 * open an editor is first compared with that value, and a custom program is then opened and judged
 * by what its path really leads to. Choices are read from the store at each call, so nothing is
 * cached here.
 */
#include "commands/shell/chosen_editor.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "commands/command_failure.hpp"
#include "commands/settings/settings_files.hpp"
#include "commands/shell/approved_program.hpp"
#include "platform/command_interpreters.hpp"

namespace quorvane::commands {
namespace {

namespace fs = std::filesystem;

// The page's preferences store and the fields of its document that name the editor.
constexpr const char* default_editor = "auto";

// A missing key and a value of another type, such as a number, both give the fallback.
std::string text_field(const nlohmann::json& state, const char* key, const char* fallback) {
    auto found = state.find(key);
    return found != state.end() && found->is_string() ? found->get<std::string>() : fallback;
}

// A program inside a working tree can be rewritten by whatever edits the repository.
bool inside_working_tree(const fs::path& program) {
    std::error_code error;
    // For /r/tools/ed this looks for /r/tools/.git, then /r/.git, then /.git. The link itself is
    // tested, so a `.git` that is a file or a dangling link counts too.
    for (fs::path folder = program.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (fs::exists(fs::symlink_status(folder / ".git", error))) return true;
        // The parent of the root is the root itself, so without this stop the loop would never
        // end.
        if (folder == folder.root_path()) break;
    }
    return false;
}

}  // namespace

std::string chosen_editor() {
    auto text = read_settings_file(chosen_editor_store);
    if (!text) return default_editor;
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        throw CommandFailure("The settings cannot be read, so no editor is chosen");
    auto state = document.find("state");
    if (state == document.end() || !state->is_object()) return default_editor;
    std::string editor = text_field(*state, "externalEditor", default_editor);
    if (editor == "custom") return text_field(*state, "customEditorCommand", "");
    return editor;
}

void require_chosen_editor(const std::string& editor) {
    if (editor != chosen_editor()) throw CommandFailure("Only the editor chosen in the settings can be opened");
}

platform::OpenedProgram open_custom_editor(const std::string& editor) {
    std::string reason;
    auto opened = platform::open_program(editor, reason);
    if (!opened) throw CommandFailure("The custom editor '" + editor + "' cannot be found");
    fs::path program = opened->real_path();
    // Both names are tested: a link `edit` may lead to bash, and a link `bash` to a file of
    // another name.
    if (platform::is_command_interpreter(program.filename().string()) ||
        platform::is_command_interpreter(fs::path(editor).filename().string()))
        throw CommandFailure("A shell or script interpreter cannot be used as the editor");
    if (inside_working_tree(program))
        throw CommandFailure("A program inside a repository cannot be used as the editor");
    return std::move(*opened);
}

void note_editor_choice_written() {
    try {
        forget_refusals_except(chosen_editor());
    } catch (const CommandFailure&) {
        // Settings that cannot be read choose nothing: every refusal stands.
    }
}

}  // namespace quorvane::commands
