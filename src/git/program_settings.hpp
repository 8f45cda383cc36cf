#pragma once
// Every configuration variable of git and Git LFS that names a program to run
// or a way to reach another machine, and what a reading git gets for it.
//
// A reading command (git/repository_programs.hpp) runs with each of these
// neutralised, so a hostile repository's configuration, a submodule's own git
// folder or a file either of them includes cannot make git, or anything git
// starts (a submodule's git, Git LFS, a lazy fetch), run one of its programs:
//
//   for (const auto& setting : program_settings())
//       if (setting_matches(setting.pattern, "filter.evil.clean")) ...   // a program
//
// The variables git and Git LFS document that name no program are listed in
// inert_settings(), so a variable a newer git documents is seen as unclassified.
#include <optional>
#include <span>
#include <string_view>

namespace quorvane::git {

struct ProgramSetting {
    // As `git help --config` spells it: "<x>" stands for a subsection (which may
    // hold dots), "*" for any rest of the key.
    std::string_view pattern;
    // The value a reading git gets, which runs nothing and reaches nothing.
    // nullopt: no reading git looks at it (an editor, a tool, a transport, all of
    // which reading commands never start and protocol.allow=never closes).
    std::optional<std::string_view> neutral;
};

std::span<const ProgramSetting> program_settings();
std::span<const std::string_view> inert_settings();

// Whether `key` (as git prints it: section and name in lower case) is an
// instance of `pattern`; section and variable names compare without case.
bool setting_matches(std::string_view pattern, std::string_view key);

// The program setting `key` is an instance of, or nullptr.
const ProgramSetting* program_setting_for(std::string_view key);

// The subsections of a placeholder that a reading git always neutralises,
// whether or not the repository names them: the signature formats and the
// transport protocols git knows.
std::span<const std::string_view> known_signature_formats();
std::span<const std::string_view> known_protocols();

}  // namespace quorvane::git
