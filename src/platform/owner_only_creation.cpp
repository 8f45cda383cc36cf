#include "platform/owner_only_creation.hpp"

#include <sys/stat.h>

namespace quorvane::platform {

OwnerOnlyCreation::OwnerOnlyCreation() : before_(::umask(0077)) {
    // Keep what the user's mask already took away as well.
    ::umask(before_ | 0077);
}

OwnerOnlyCreation::~OwnerOnlyCreation() { ::umask(before_); }

}  // namespace quorvane::platform
