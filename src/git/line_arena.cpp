#include "git/line_arena.hpp"

#include <algorithm>
#include <mutex>

namespace quorvane::git {
namespace {

// The largest block of the last arena released, kept for the next large parse
// (as the heap keeps freed memory): a block filled again costs no page faults and
// no zeroing by the system. One block, of at most `kept_limit` bytes, is kept.
constexpr std::size_t kept_limit = std::size_t{128} << 20;
std::mutex kept_mutex;
platform::LargeBlock kept_block;

platform::LargeBlock take_block(std::size_t bytes) {
    {
        std::lock_guard lock(kept_mutex);
        if (kept_block.data && kept_block.size >= bytes) {
            platform::LargeBlock block = kept_block;
            kept_block = {};
            return block;
        }
    }
    return platform::map_large_block(bytes);
}

void give_back(const platform::LargeBlock& block) {
    platform::LargeBlock released = block;
    if (block.size <= kept_limit) {
        std::lock_guard lock(kept_mutex);
        if (!kept_block.data || kept_block.size < block.size) std::swap(released, kept_block);
    }
    platform::unmap_large_block(released);
}

}  // namespace

LineArena::~LineArena() {
    for (const auto& block : blocks_) give_back(block);
}

void* LineArena::allocate(std::size_t bytes) {
    bytes = (bytes + 15) & ~std::size_t{15};
    if (static_cast<std::size_t>(end_ - next_) < bytes) {
        platform::LargeBlock block = take_block(std::max(bytes, next_block_));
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
