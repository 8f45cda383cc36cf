#include "git/line_arena.hpp"

#include <algorithm>

namespace quorvane::git {

LineArena::~LineArena() {
    for (const auto& block : blocks_) platform::unmap_large_block(block);
}

void* LineArena::allocate(std::size_t bytes) {
    bytes = (bytes + 15) & ~std::size_t{15};
    if (static_cast<std::size_t>(end_ - next_) < bytes) {
        platform::LargeBlock block = platform::map_large_block(std::max(bytes, next_block_));
        if (!block.data) throw std::bad_alloc();
        blocks_.push_back(block);
        next_ = static_cast<char*>(block.data);
        end_ = next_ + block.size;
        next_block_ = block.size * 2;
    }
    void* at = next_;
    next_ += bytes;
    return at;
}

}  // namespace quorvane::git
