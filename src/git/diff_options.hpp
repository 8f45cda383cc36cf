#pragma once
// Options for every diff whose text is parsed or shown, so that the user's
// configuration cannot change its form: no colour, no external diff driver, no
// textconv filter, the standard "a/" and "b/" prefixes (whatever diff.noprefix or
// diff.mnemonicPrefix say), paths relative to the repository root, rename
// detection on, and submodules in the standard "Subproject commit" form.
//
//   git::GitArgs args = {"diff", "--cached"};
//   git::add_display_diff_options(args);
//   args.insert(args.end(), {"--", path});
#include <array>
#include <string_view>

#include "git/runner.hpp"

namespace quorvane::git {

inline constexpr std::array<std::string_view, 8> DISPLAY_DIFF_OPTIONS = {
    "--no-color", "--no-ext-diff", "--no-textconv", "--src-prefix=a/", "--dst-prefix=b/",
    "--no-relative", "--submodule=short", "-M"};

inline void add_display_diff_options(GitArgs& args) {
    for (auto option : DISPLAY_DIFF_OPTIONS) args.emplace_back(option);
}

}  // namespace quorvane::git
