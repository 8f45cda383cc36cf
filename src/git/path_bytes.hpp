#pragma once
// Paths whose bytes are not valid UTF-8 (a Latin-1 "caf\xe9.txt" from an old
// tool) cannot travel to the page as JSON text: the text shows them with U+FFFD,
// which names no file. Such a path also travels in its byte form: a NUL (which no
// path can hold, so the form never reads as a real name), then the path with each
// byte of an invalid sequence and each "%" written as "%XX" (two upper-case hex
// digits). Valid UTF-8 paths have no byte form and travel as they are.
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::git {

// The byte form of a path that is not valid UTF-8; nullopt for a valid one.
std::optional<std::string> path_byte_form(std::string_view path);

// Whether the text is a byte form (starts with the NUL that marks one).
inline bool is_path_byte_form(std::string_view text) { return !text.empty() && text.front() == '\0'; }

// The path's bytes back from its byte form; nullopt when the form is malformed (a
// "%" without two hex digits after it, a NUL) or names a valid UTF-8 path, which
// never has one.
std::optional<std::string> path_from_byte_form(std::string_view form);

}  // namespace quorvane::git
