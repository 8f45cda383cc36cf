#pragma once
// While it lasts, whatever the program creates (and whatever the processes it
// starts meanwhile create, for they keep the mask they were started with) is
// closed to everyone but its owner, whatever umask the program was started
// under. The web view's own processes are started this way, so the stored data
// they write is private as it is written, not only once the program ends.
// Processes that work on the user's files (git, editors) must not be started
// while it lasts: what they create belongs to the user's umask. Ending it gives
// the process back the umask it had before.
#include <sys/types.h>

namespace quorvane::platform {

class OwnerOnlyCreation {
public:
    OwnerOnlyCreation();
    ~OwnerOnlyCreation();
    OwnerOnlyCreation(const OwnerOnlyCreation&) = delete;
    OwnerOnlyCreation& operator=(const OwnerOnlyCreation&) = delete;

private:
    mode_t before_;
};

}  // namespace quorvane::platform
