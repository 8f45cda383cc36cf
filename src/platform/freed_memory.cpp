#include "platform/freed_memory.hpp"

#include <malloc.h>

namespace quorvane::platform {

namespace {

// Blocks from this size on are mapped on their own.
constexpr int own_mapping_bytes = 256 * 1024;
constexpr int arena_limit = 4;

}  // namespace

void return_freed_memory() { malloc_trim(0); }

void make_freed_memory_returnable() {
    mallopt(M_MMAP_THRESHOLD, own_mapping_bytes);
    mallopt(M_ARENA_MAX, arena_limit);
}

}  // namespace quorvane::platform
