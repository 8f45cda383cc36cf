#pragma once
#include <string_view>

namespace quorvane::app {

// The program's version as the build sets it (the About page and the update check read it).
std::string_view program_version();

// The minisign public key update downloads must be signed with; empty when the build sets none.
std::string_view update_public_key();

// True only in a build made for tests: there the automation switch may also take the
// update address and key from the environment. A release answers false.
bool is_test_build();

}  // namespace quorvane::app
