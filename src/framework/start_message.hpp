#pragma once
// A small native message for a start that cannot go on (the running program
// of its settings folder does not answer), so a user who started the program
// from a launcher, with no terminal, learns why nothing opens.
#include <chrono>
#include <string>

namespace quorvane::framework {

inline constexpr const char* start_message_title = "Quorvane";

// Shows the message and waits until the user closes it or `limit` passed.
// Without a display it shows nothing and returns at once.
void show_start_message(const std::string& headline, const std::string& detail,
                        std::chrono::seconds limit = std::chrono::seconds(120));

}  // namespace quorvane::framework
