#pragma once
// Small blocks recycled by size class (64 bytes to kLargest): routine frames and tween
// records come from here, so starting one in a steady frame reuses the block of an earlier
// one instead of asking the heap. Larger blocks go to the heap. One pool for the process,
// locked, since a scene may be composed on a worker thread and played on the main thread.
#include <cstddef>

namespace engine {

struct BlockPool {
    static constexpr std::size_t kLargest = 4096;
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
    /// Blocks handed out and not yet given back.
    static std::size_t InUse();
};

/// A standard allocator over the pool (for std::allocate_shared and containers).
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace engine
