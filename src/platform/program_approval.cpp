/*
 * Holds one process-wide asker behind a mutex and passes each request to it.
 */
#include "platform/program_approval.hpp"

#include <mutex>

namespace quorvane::platform {
namespace {

std::mutex asker_mutex;
ApprovalAsker& current_asker() {
    static ApprovalAsker asker;
    return asker;
}

}  // namespace

void set_approval_asker(ApprovalAsker asker) {
    std::lock_guard lock(asker_mutex);
    current_asker() = std::move(asker);
}

bool ask_approval(const ProgramToApprove& program) {
    ApprovalAsker asker;
    {
        std::lock_guard lock(asker_mutex);
        // Copied under the lock but called after its release, so a slow answer never blocks
        // set_approval_asker.
        asker = current_asker();
    }
    return asker && asker(program);
}

}  // namespace quorvane::platform
