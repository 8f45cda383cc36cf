#pragma once
// The files git reads from a repository on nearly every command: the pattern
// files of the work tree (.gitignore, .gitattributes, .mailmap), those of the
// git folder (info/exclude, info/attributes), the configuration, HEAD, the
// index, and the files the configuration names for these. git opens them
// without looking first, so a named pipe in place of one makes every command
// wait for ever, and a huge pattern file makes every command slow; neither
// comes from a repository anyone works in, so git is not run on one.
#include <string>

#include "git/repository_pin.hpp"

namespace quorvane::git {

// The refusal for the first such file that is a named pipe, socket or device,
// or a pattern file larger than largest_pattern_file; empty when git may run.
std::string blocking_read_file(const RepositoryPin& pin);

}  // namespace quorvane::git
