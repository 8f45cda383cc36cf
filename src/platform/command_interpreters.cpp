/*
 * Tells by name alone whether a program runs other programs or scripts. The name is reduced to a
 * plain form (lower case, no program suffix, no version at the end) and then looked up whole in a
 * fixed list.
 */
#include "platform/command_interpreters.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace quorvane::platform {
namespace {

// Entries are lower case to match the reduced name. The array size must equal their number: a
// larger one adds empty entries, which a name such as "7", reduced to nothing, would match.
constexpr std::array<std::string_view, 76> interpreter_names{
    // shells
    "sh", "bash", "dash", "ash", "zsh", "ksh", "mksh", "pdksh", "csh", "tcsh", "fish", "busybox", "rbash", "yash",
    "elvish", "nu", "xonsh", "cmd", "powershell", "pwsh",
    // script interpreters
    "python", "pypy", "perl", "ruby", "irb", "node", "nodejs", "deno", "bun", "php", "lua", "luajit", "tclsh", "wish",
    "expect", "awk", "gawk", "mawk", "nawk", "sed", "guile", "racket", "sbcl", "clisp", "ecl", "ocaml", "runghc",
    "runhaskell", "ghci", "java", "jshell", "groovy", "scala", "kotlin", "julia", "rscript", "r", "octave", "gnuplot",
    "osascript", "wscript", "cscript", "mshta", "m4", "make", "gdb",
    // starters of another program
    "env", "xargs", "nohup", "setsid", "nice", "timeout", "stdbuf", "sudo", "doas", "pkexec",
};

constexpr std::array<std::string_view, 2> program_suffixes{".exe", ".com"};

}  // namespace

// Expects a bare file name; "/usr/bin/bash" matches nothing.
bool is_command_interpreter(std::string_view file_name) {
    std::string name(file_name);
    // The unsigned char parameter matters: tolower is undefined for negative values, which
    // non-ASCII bytes can be.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Comes before the version is cut, which would otherwise stop at the suffix's last letter:
    // "Python3.11.EXE" becomes "python3.11", then "python".
    for (auto suffix : program_suffixes) {
        if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    }
    // "python3.11", "perl5.36.0", "lua5.4", "tclsh8.6", "node-18".
    while (!name.empty() && (std::isdigit(static_cast<unsigned char>(name.back())) || name.back() == '.' ||
                             name.back() == '-' || name.back() == '_'))
        name.pop_back();
    return std::find(interpreter_names.begin(), interpreter_names.end(), name) != interpreter_names.end();
}

}  // namespace quorvane::platform
