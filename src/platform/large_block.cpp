/*
 * Maps anonymous memory with one huge page to spare and hands out the aligned part; the block
 * keeps the whole mapping too, because that is what munmap has to be given.
 */
#include "platform/large_block.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace quorvane::platform {

namespace {
constexpr std::size_t huge_page = std::size_t{2} << 20;
}

LargeBlock map_large_block(std::size_t bytes) {
    LargeBlock block;
    // Rounds up to whole 2 MiB pages: 3 MiB becomes 4 MiB, inside a mapping of 6 MiB.
    const std::size_t size = (bytes + huge_page - 1) / huge_page * huge_page;
    const std::size_t mapping_size = size + huge_page;  // room to align the start
    void* mapping = ::mmap(nullptr, mapping_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return block;
    const auto start = (reinterpret_cast<std::uintptr_t>(mapping) + huge_page - 1) & ~(huge_page - 1);
    block.data = reinterpret_cast<void*>(start);
    block.size = size;
    block.mapping = mapping;
    block.mapping_size = mapping_size;
#ifdef MADV_HUGEPAGE
    ::madvise(block.data, size, MADV_HUGEPAGE);  // a hint: without huge pages the block still works
#endif
    return block;
}

void unmap_large_block(const LargeBlock& block) {
    if (block.mapping) ::munmap(block.mapping, block.mapping_size);
}

}  // namespace quorvane::platform
