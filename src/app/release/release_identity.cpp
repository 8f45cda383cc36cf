// The one unit that differs between the program and its test build of a newer
// version: both are linked from the same objects otherwise.
#include "app/release/release_identity.hpp"

#if !defined(QUORVANE_PROGRAM_VERSION) || !defined(QUORVANE_UPDATE_PUBLIC_KEY) || !defined(QUORVANE_TEST_BUILD)
#error "the build sets the program version, the update public key and whether it is a test build"
#endif

namespace quorvane::app {

std::string_view program_version() { return QUORVANE_PROGRAM_VERSION; }

std::string_view update_public_key() { return QUORVANE_UPDATE_PUBLIC_KEY; }

bool is_test_build() { return QUORVANE_TEST_BUILD != 0; }

}  // namespace quorvane::app
