#pragma once
// What a later start of the program asks the running one: show its main
// window, and open the folder it was started with, if any.
#include <optional>
#include <string>

namespace quorvane::framework {

std::string instance_request(const std::optional<std::string>& folder);

// The folder a request names; nothing for a plain "show" (or a request of another form).
std::optional<std::string> requested_folder(const std::string& request);

// The page script that tells the main window's page that handed folders wait to be taken.
std::string folders_handed_script();

}  // namespace quorvane::framework
