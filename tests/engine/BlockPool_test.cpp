#include "engine/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace {

using engine::BlockPool;

// A freed block is the next one handed out for any size of its class, and only of its class:
// the classes' edges (64, 128, ... 4096 bytes) decide.
TEST(BlockPool, ABlockComesBackForSizesOfItsClassOnly) {
    struct Case {
        std::size_t freed, asked;
        bool same;
    };
    const Case cases[] = {
        {1, 64, true},     {64, 1, true},    {65, 128, true},    {128, 65, true},     {64, 65, false},
        {128, 129, false}, {129, 256, true}, {2049, 4096, true}, {4096, 2048, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.freed << " then " << c.asked);
        void* p = BlockPool::Allocate(c.freed);
        std::memset(p, 0xab, c.freed);
        BlockPool::Free(p, c.freed);
        void* q = BlockPool::Allocate(c.asked);
        std::memset(q, 0xcd, c.asked);  // the whole size is the caller's
        EXPECT_EQ(p == q, c.same);
        BlockPool::Free(q, c.asked);
    }
}

TEST(BlockPool, CountsBlocksInUseAndLeavesLargeOnesToTheHeap) {
    const std::size_t before = BlockPool::InUse();
    // More than a first chunk of the class holds, so the class grows while blocks are out.
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i) blocks.push_back(BlockPool::Allocate(200));
    void* large = BlockPool::Allocate(BlockPool::kLargest + 1);
    EXPECT_EQ(BlockPool::InUse(), before + 100);
    std::vector<void*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a block handed out twice";
    BlockPool::Free(large, BlockPool::kLargest + 1);
    for (void* b : blocks) BlockPool::Free(b, 200);
    EXPECT_EQ(BlockPool::InUse(), before);
}

#ifndef __EMSCRIPTEN__
// A scene may be built on a worker while another plays: the pool's lists stay whole under
// two threads taking and giving back blocks at once.
TEST(BlockPool, TwoThreadsNeverShareABlock) {
    const std::size_t before = BlockPool::InUse();
    constexpr int kRounds = 2000, kHeld = 16;
    std::vector<std::vector<void*>> seen(2);
    auto work = [&](int t) {
        std::vector<void*> held;
        for (int round = 0; round < kRounds; ++round) {
            for (int i = 0; i < kHeld; ++i) {
                auto* b = static_cast<int*>(BlockPool::Allocate(100));
                *b = t * kRounds + round;  // checked below, before it goes back
                held.push_back(b);
            }
            for (void* b : held)
                if (*static_cast<int*>(b) != t * kRounds + round) seen[t].push_back(b);
            for (void* b : held) BlockPool::Free(b, 100);
            held.clear();
        }
    };
    std::thread other(work, 1);
    work(0);
    other.join();
    EXPECT_TRUE(seen[0].empty() && seen[1].empty()) << "a block was written by the other thread while held";
    EXPECT_EQ(BlockPool::InUse(), before);
}
#endif

}  // namespace
