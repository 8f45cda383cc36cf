#pragma once
// Storage for the lines of one large parsed diff: a few large blocks filled in
// order and released together when the last hunk that uses them is gone. Hunks
// built by hand, and copies of parsed hunks, use the ordinary heap.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "platform/large_block.hpp"

namespace quorvane::git {

class LineArena {
public:
    // `expected` is a guess of the bytes the parse will need (the first block's size).
    explicit LineArena(std::size_t expected) : next_block_(expected) {}
    LineArena(const LineArena&) = delete;
    LineArena& operator=(const LineArena&) = delete;
    ~LineArena();

    // `bytes` aligned to 16; never fails (throws std::bad_alloc like new).
    void* allocate(std::size_t bytes);

private:
    std::vector<platform::LargeBlock> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t next_block_;
};

// The allocator of a hunk's lines: from an arena when it has one (the parser's
// hunks), else from the heap. A copy of a container gets the heap, so only the
// parser's own thread ever allocates from an arena.
template <class T>
class LineAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;
    using is_always_equal = std::false_type;

    LineAllocator() = default;
    explicit LineAllocator(std::shared_ptr<LineArena> arena) : arena_(std::move(arena)) {}
    template <class U>
    LineAllocator(const LineAllocator<U>& other) : arena_(other.arena()) {}

    T* allocate(std::size_t n) {
        if (arena_) return static_cast<T*>(arena_->allocate(n * sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        if (!arena_) std::allocator<T>().deallocate(p, n);  // an arena is released whole
    }
    LineAllocator select_on_container_copy_construction() const { return LineAllocator(); }

    const std::shared_ptr<LineArena>& arena() const { return arena_; }
    template <class U>
    bool operator==(const LineAllocator<U>& other) const {
        return arena_ == other.arena();
    }

private:
    std::shared_ptr<LineArena> arena_;
};

}  // namespace quorvane::git
