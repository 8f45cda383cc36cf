#pragma once
// The code editor the user chose in the settings dialog, read by the back-end
// from the stored settings: a call from the page can name an editor, but only
// the chosen one is ever started.
#include <string>

namespace quorvane::commands {

// The stored choice as an editor value: a known id ("auto" when nothing is
// stored) or the custom editor's program. Throws CommandFailure when the stored
// settings cannot be read.
std::string chosen_editor();

// Throws CommandFailure unless `editor` is the chosen editor and, for a custom
// one, a program that opens files rather than running them (no shell, script
// interpreter or program starter, and nothing inside a repository's working tree).
void require_chosen_editor(const std::string& editor);

}  // namespace quorvane::commands
