#include "engine/BlockPool.h"

#include <array>
#include <atomic>
#include <bit>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SMASHWAY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SMASHWAY_ASAN 1
#endif
#endif
#ifdef SMASHWAY_ASAN
#include <sanitizer/asan_interface.h>
// A block resting in the pool is poisoned, so a frame or record used after its end is still
// reported.
#define FRAME_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FRAME_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FRAME_POISON(p, n) ((void)(p), (void)(n))
#define FRAME_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

constexpr std::size_t kSmallest = 64;
constexpr std::size_t kClasses = 7;  // 64, 128, ... 4096 bytes
static_assert(kSmallest << (kClasses - 1) == BlockPool::kLargest);

struct FreeBlock {
    FreeBlock* next;
};

// Held for a few instructions at a time and almost never contended (one thread plays the
// scene), so a flag spun on costs a frame start far less than a mutex's calls.
class SpinLock {
public:
    void lock() noexcept {
        while (held_.exchange(true, std::memory_order_acquire))
            while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
    void unlock() noexcept { held_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held_{false};
};

struct Pool {
    SpinLock lock;
    std::array<FreeBlock*, kClasses> free{};
    std::array<std::size_t, kClasses> made{};  // blocks carved so far, per class
    std::size_t inUse = 0;
    // Every chunk, held for the life of the process (and so the leak checker sees them held).
    std::vector<void*> chunks;
};

Pool& ThePool() {
    // Never destroyed: frames may be given back during the destruction of other statics.
    static Pool* pool = new Pool();
    return *pool;
}

// The smallest class whose blocks hold size bytes (size <= kLargest).
std::size_t ClassOf(std::size_t size) {
    return size <= kSmallest ? 0 : static_cast<std::size_t>(std::bit_width(size - 1)) - std::bit_width(kSmallest - 1);
}

// Carves a new chunk for class c: as many blocks as the class has already (32 at first), so
// a class grows by doubling and a steady game stops asking the heap after its first frames.
// Out of line: the common Allocate saves no registers for it.
[[gnu::noinline]] void Grow(Pool& pool, std::size_t c) {
    const std::size_t blockSize = kSmallest << c;
    const std::size_t count = pool.made[c] == 0 ? 32 : pool.made[c];
    const std::size_t bytes = blockSize * count;
    auto* chunk = static_cast<unsigned char*>(::operator new(bytes));
    pool.chunks.push_back(chunk);
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
        b->next = pool.free[c];
        pool.free[c] = b;
        FRAME_POISON(b, blockSize);
    }
    pool.made[c] += count;
}

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    Pool& pool = ThePool();
    std::lock_guard<SpinLock> hold(pool.lock);
    if (!pool.free[c]) Grow(pool, c);
    FreeBlock* b = pool.free[c];
    FRAME_UNPOISON(b, kSmallest << c);
    pool.free[c] = b->next;
    ++pool.inUse;
    return b;
}

void BlockPool::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size > kLargest) {
        ::operator delete(p);
        return;
    }
    const std::size_t c = ClassOf(size);
    Pool& pool = ThePool();
    std::lock_guard<SpinLock> hold(pool.lock);
    auto* b = static_cast<FreeBlock*>(p);
    b->next = pool.free[c];
    pool.free[c] = b;
    FRAME_POISON(b, kSmallest << c);
    --pool.inUse;
}

std::size_t BlockPool::InUse() {
    Pool& pool = ThePool();
    std::lock_guard<SpinLock> hold(pool.lock);
    return pool.inUse;
}

}  // namespace engine
