// The one unit that differs between the program and its test build of a newer
// version: both are linked from the same objects otherwise.
#include "app/release/release_identity.hpp"

#if !defined(QUORVANE_PROGRAM_VERSION) || !defined(QUORVANE_UPDATE_PUBLIC_KEY)
#error "the build sets the program version and the update public key"
#endif

namespace quorvane::app {

std::string_view program_version() { return QUORVANE_PROGRAM_VERSION; }

std::string_view update_public_key() { return QUORVANE_UPDATE_PUBLIC_KEY; }

}  // namespace quorvane::app
