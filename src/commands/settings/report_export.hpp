#pragma once
// Writes a review report where the user chose to save it.
#include <string>

namespace quorvane::commands {

// The path must be one the user picked in the save dialog during this run, and
// end in md, markdown, txt, text, html or htm (any case); at most 64 MiB.
void write_text_file(std::string path, std::string content);

}  // namespace quorvane::commands
