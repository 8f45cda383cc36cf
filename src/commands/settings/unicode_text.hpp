#pragma once
// Small UTF-8 facts about stored texts.
#include <string_view>

namespace quorvane::commands {

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or
// code points past U+10FFFF.
bool is_valid_utf8(std::string_view text);

// Empty, or only Unicode white space (the White_Space property). Expects valid UTF-8.
bool is_blank_text(std::string_view text);

}  // namespace quorvane::commands
