#pragma once

namespace quorvane::platform {

// Hands memory the allocator holds but no longer uses back to the system, so a
// burst of large replies does not leave the process at its peak size.
void return_freed_memory();

// Sets the allocator up, once at start, so that freed memory can go back: blocks
// of a reply's size are mapped on their own (returned the moment they are freed,
// whichever thread frees them) and the threads share a few arenas instead of
// each keeping its own.
void make_freed_memory_returnable();

}  // namespace quorvane::platform
