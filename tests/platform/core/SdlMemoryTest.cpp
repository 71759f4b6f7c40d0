// SDL's blocks are handed out again by size, and behave as the C library's in every other way.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif
#include <vector>

#include "platform/core/SdlMemory.h"

namespace {

// Runs SdlMemory over a counted C heap and checks that freed blocks are kept by size class, handed
// out again, zeroed by Calloc and not shared between threads. The fixture puts the Counted
// functions beneath it, so a test can tell a reused block from a new one by whether g_heapCalls
// moved. The counter is not set back between tests, so they take a reading first and compare
// differences. It is atomic because the thread test allocates from eight threads at once.
std::atomic<int> g_heapCalls{0};
void* CountedMalloc(size_t n) { return ++g_heapCalls, std::malloc(n); }
void* CountedCalloc(size_t c, size_t n) { return ++g_heapCalls, std::calloc(c, n); }
void* CountedRealloc(void* p, size_t n) { return ++g_heapCalls, std::realloc(p, n); }
// Left uncounted, so g_heapCalls tells only of memory asked for; what goes back to the heap is
// read from Counts().heapGives.
void CountedFree(void* p) { std::free(p); }

class SdlMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { SdlMemory::UseHeap({CountedMalloc, CountedCalloc, CountedRealloc, CountedFree}); }
    void TearDown() override { SdlMemory::UseHeap({nullptr, nullptr, nullptr, nullptr}); }
};

bool Holds(const void* p, size_t n, unsigned char v) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != v) return false;
    return true;
}

}  // namespace

TEST_F(SdlMemoryTest, ABlockFreedIsHandedOutAgainForItsClassOnly) {
    for (size_t size : {1u, 16u, 17u, 256u, 257u, 5000u, 40000u, 131072u}) {
        void* a = SdlMemory::Malloc(size);
        std::memset(a, 0xAB, size);  // all of it is the caller's
        SdlMemory::Free(a);
        // Taken after a is freed, so a wrong class lookup would hand a out here, and before the
        // reading below, so that its own heap call is not counted.
        void* other = SdlMemory::Malloc(SdlMemory::Capacity(size) + 1);  // the next class has its own
        const int before = g_heapCalls;
        void* b = SdlMemory::Malloc(size);
        EXPECT_EQ(b, a) << size;
        EXPECT_EQ(g_heapCalls, before) << "no heap call for a kept block: " << size;
        EXPECT_NE(other, a) << size;
        SdlMemory::Free(b);
        SdlMemory::Free(other);
    }
}

TEST_F(SdlMemoryTest, ClassesHoldWhatWasAskedForAndWasteLittle) {
    // Steps grow with the size, by one at first and then by about a seventh, so small classes are
    // tried closely and the large ones still quickly.
    for (size_t size = 1; size <= 131072; size += size / 7 + 1) {
        const size_t cap = SdlMemory::Capacity(size);
        EXPECT_GE(cap, size);
        // Below 256 the slack is at most 15 bytes, so 17 may get up to 32; from there on it is a
        // quarter, so 1000 may get up to 1250.
        EXPECT_LE(cap, size < 256 ? size + 15 : size + size / 4) << size;
        EXPECT_EQ(SdlMemory::Capacity(cap), cap) << "a class's own size is in the class: " << size;
    }
    EXPECT_EQ(SdlMemory::Capacity(1 << 20), size_t{1} << 20);  // larger is not rounded
}

TEST_F(SdlMemoryTest, LargeBlocksGoToTheHeapEachTime) {
    const auto before = SdlMemory::Counts();
    for (int i = 0; i < 3; ++i) {
        void* p = SdlMemory::Malloc(1 << 20);
        std::memset(p, i, 1 << 20);
        SdlMemory::Free(p);
    }
    const auto after = SdlMemory::Counts();
    EXPECT_EQ(after.heapTakes - before.heapTakes, 3u);
    EXPECT_EQ(after.heapGives - before.heapGives, 3u);
    EXPECT_EQ(after.reused, before.reused);
}

TEST_F(SdlMemoryTest, ReallocKeepsTheBytesGrowingAndShrinking) {
    // Within a class, to another class, into and out of the large blocks, and back down.
    const size_t steps[] = {10, 12, 300, 5000, 200000, 300000, 70000, 40, 1};
    size_t held = 1;
    auto* p = static_cast<unsigned char*>(SdlMemory::Malloc(held));
    p[0] = 1;
    for (size_t next : steps) {
        p = static_cast<unsigned char*>(SdlMemory::Realloc(p, next));
        ASSERT_NE(p, nullptr) << next;
        const size_t kept = held < next ? held : next;
        // Byte i holds i * 7 + 1 cut to eight bits, so neighbours differ and a shifted copy shows.
        // Only the smaller of the two sizes must survive; the loop below fills a grown tail for
        // the next step to check.
        for (size_t i = 0; i < kept; ++i) ASSERT_EQ(p[i], static_cast<unsigned char>(i * 7 + 1)) << next << " at " << i;
        for (size_t i = kept; i < next; ++i) p[i] = static_cast<unsigned char>(i * 7 + 1);
        held = next;
    }
    void* same = SdlMemory::Realloc(p, 1);
    EXPECT_EQ(same, p) << "a block that still fits its class stays put";
    EXPECT_EQ(SdlMemory::Realloc(same, 0), nullptr);  // freed, as the C library's realloc does
    void* fresh = SdlMemory::Realloc(nullptr, 24);    // a new block
    ASSERT_NE(fresh, nullptr);
    SdlMemory::Free(fresh);
}

TEST_F(SdlMemoryTest, CallocZeroesABlockHandedOutAgain) {
    for (size_t size : {8u, 1000u, 100000u, 500000u}) {
        void* dirty = SdlMemory::Malloc(size);
        std::memset(dirty, 0xFF, size);
        // Freed full of 0xFF, so a Calloc that gets this block back and trusts it to be zero
        // already fails the check.
        SdlMemory::Free(dirty);
        void* p = SdlMemory::Calloc(size, 1);
        EXPECT_TRUE(Holds(p, size, 0)) << size;
        SdlMemory::Free(p);
    }
    EXPECT_EQ(SdlMemory::Calloc(SIZE_MAX / 2, 4), nullptr);  // the product overflows
}

TEST_F(SdlMemoryTest, SteadyUseMakesNoHeapCallsOnceWarm) {
    auto round = [] {
        std::vector<void*> held;
        for (size_t size : {64u, 64u, 900u, 30000u, 30000u, 30000u}) held.push_back(SdlMemory::Malloc(size));
        // 900 may be rounded up to 1125 at most, so growing to 2000 has to take a second block and
        // free the first.
        held[2] = SdlMemory::Realloc(held[2], 2000);
        for (void* p : held) SdlMemory::Free(p);
    };
    round();
    const auto warm = SdlMemory::Counts();
    const int calls = g_heapCalls;
    for (int i = 0; i < 100; ++i) round();
    const auto after = SdlMemory::Counts();
    EXPECT_EQ(after.heapTakes, warm.heapTakes);
    EXPECT_EQ(after.heapGives, warm.heapGives);
    // Seven a round: six from Malloc and one from the Realloc that moves, times 100 rounds.
    EXPECT_EQ(after.reused - warm.reused, 700u);
    EXPECT_EQ(g_heapCalls, calls) << "the stats tell every call the heap saw";
}

#ifndef __EMSCRIPTEN__  // the web build has no threads
TEST_F(SdlMemoryTest, ManyThreadsAllocatingAndFreeingAtOnceNeverShareABlock) {
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is copied because the loop changes it while threads run; faults can be a reference
        // because all threads are joined before it goes.
        threads.emplace_back([t, &faults] {
            // Marks run from 1 to 8, one for each thread and none of them 0, so a foreign write
            // differs both from the owner's mark and from Calloc's zeros.
            const auto mark = static_cast<unsigned char>(t + 1);
            std::vector<std::pair<void*, size_t>> held;
            unsigned seed = static_cast<unsigned>(t) * 2654435761u + 1;
            for (int i = 0; i < 20000; ++i) {
                seed = seed * 1103515245u + 12345u;
                if (held.size() < 16 && (seed >> 16) % 3 != 0) {
                    const size_t size = 1 + (seed >> 8) % 3000;
                    void* p = (seed & 1) ? SdlMemory::Calloc(1, size) : SdlMemory::Malloc(size);
                    if ((seed & 1) && !Holds(p, size, 0)) ++faults;
                    std::memset(p, mark, size);
                    held.emplace_back(p, size);
                } else if (!held.empty()) {
                    // Copied out, since pop_back ends the life of the element.
                    auto [p, size] = held.back();
                    held.pop_back();
                    if (!Holds(p, size, mark)) ++faults;
                    SdlMemory::Free(p);
                }
            }
            for (auto [p, size] : held) {
                if (!Holds(p, size, mark)) ++faults;
                SdlMemory::Free(p);
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(faults, 0);
}
#endif
