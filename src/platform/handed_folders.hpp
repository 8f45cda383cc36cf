#pragma once
// Folders the program was asked to open (by its own start or a later start's
// hand-over) that the main window's page has not taken yet. They wait here
// from the moment they arrive, so a folder handed over while the program is
// still starting opens once the page listens instead of being dropped.
#include <string>
#include <vector>

namespace quorvane::platform {

// Any thread.
void hand_folder(std::string folder);

// The waiting folders in the order they arrived; they are no longer waiting. Any thread.
std::vector<std::string> take_handed_folders();

}  // namespace quorvane::platform
