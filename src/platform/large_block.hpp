#pragma once
// Large blocks of memory for short-lived bulk records: mapped on their own and,
// where the system offers it, backed by huge pages, so that filling tens of
// megabytes costs a few page faults instead of thousands.
#include <cstddef>

namespace quorvane::platform {

struct LargeBlock {
    void* data = nullptr;  // aligned to the huge page size; nullptr when mapping failed
    std::size_t size = 0;
    void* mapping = nullptr;
    std::size_t mapping_size = 0;
};

// A zero-filled block of at least `bytes`.
LargeBlock map_large_block(std::size_t bytes);
void unmap_large_block(const LargeBlock& block);

}  // namespace quorvane::platform
