#pragma once
// Text helpers shared by the git layer: UTF-8 decoding of git's bytes, trimming
// of Unicode white space, and splitting into lines.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::git {

// The bytes as UTF-8 text, every invalid sequence (each maximal ill-formed
// subpart) replaced by U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

// True when the bytes are valid UTF-8.
bool is_valid_utf8(std::string_view bytes);

// The length of the valid UTF-8 sequence at `i`, or 0 with `bad` set to the
// length of the maximal ill-formed subpart (what one U+FFFD replaces).
std::size_t utf8_sequence_length(std::string_view s, std::size_t i, std::size_t& bad);

// Removes Unicode White_Space characters (space, TAB, CR, LF, U+00A0, U+3000, ...)
// from both ends of valid UTF-8 text.
std::string_view trim(std::string_view text);

// Removes Unicode White_Space characters from the end only.
std::string_view trim_end(std::string_view text);

// Whether the character at the start of `text` is Unicode white space; sets its length in bytes.
bool starts_with_white_space(std::string_view text, std::size_t& length);

// Splits at "\n"; a "\r" right before the "\n" goes with it; a final "\n" does
// not start an empty last line; the empty text gives no lines.
std::vector<std::string_view> split_lines(std::string_view text);

// The text as a terminal would leave it: of a line that git rewrote in place
// with carriage returns ("Rebasing (1/3)\rRebasing (2/3)"), only the last
// non-empty version is kept. Lines stay separated by LF.
std::string last_progress_lines(std::string_view text);

// Splits at every `separator`; the empty text gives no pieces, a trailing
// separator no empty last piece (the form of git's -z output).
std::vector<std::string_view> split_nul_fields(std::string_view text, char separator = '\0');

// Splits at the first `max_pieces - 1` separators; the last piece keeps the rest.
std::vector<std::string_view> split_at_most(std::string_view text, char separator, std::size_t max_pieces);

// An unsigned 32-bit decimal: an optional "+", then one or more digits 0-9, at most
// 4294967295; nullopt for anything else (empty, a lone "+", other characters).
std::optional<std::uint32_t> parse_u32(std::string_view text);

// The length in bytes of the UTF-8 character that starts valid text (0 for the empty text).
std::size_t first_char_length(std::string_view text);

// Splits at runs of white space, dropping empty parts.
// The next word of `text` from `at` on (empty once none is left), `at` moved past it:
// words as split_words splits them, for a reader that stops early.
std::string_view next_word(std::string_view text, std::size_t& at);
std::vector<std::string_view> split_words(std::string_view text);

}  // namespace quorvane::git
