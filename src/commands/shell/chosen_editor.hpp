#pragma once
// The code editor the user chose in the settings dialog, read by the back-end
// from the stored settings: a call from the page can name an editor, but only
// the chosen one is ever started.
#include <string>

#include "commands/settings/settings_files.hpp"
#include "platform/opened_program.hpp"

namespace quorvane::commands {

// The store the editor choice is kept in.
inline constexpr const char* chosen_editor_store = page_settings_store;

// The stored choice as an editor value: a known id ("auto" when nothing is
// stored) or the custom editor's program. Throws CommandFailure when the stored
// settings cannot be read.
std::string chosen_editor();

// Throws CommandFailure unless `editor` is the chosen editor.
void require_chosen_editor(const std::string& editor);

// Opens the custom editor `editor` names. Throws CommandFailure unless it is a
// program that opens files rather than running them (no shell, script
// interpreter or program starter, and nothing inside a repository's working tree).
platform::OpenedProgram open_custom_editor(const std::string& editor);

// The stored settings were written: refusals of programs no longer chosen are forgotten.
void note_editor_choice_written();

}  // namespace quorvane::commands
