#pragma once

namespace quorvane::platform {

// Hands memory the allocator holds but no longer uses back to the system, so a
// burst of large replies does not leave the process at its peak size.
void return_freed_memory();

}  // namespace quorvane::platform
