#pragma once
#include <string>
#include <vector>

namespace quorvane::commands {

// The folders handed to the program that wait to be opened, in the order they
// arrived (the start's own folder argument first); each is returned once.
std::vector<std::string> take_handed_folders();

}  // namespace quorvane::commands
