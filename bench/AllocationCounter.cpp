// The benchmark program's own operator new and delete: malloc and free, with a count, and
// while recording, the call stack of each allocation.
#include "AllocationCounter.h"

#include "platform/core/SdlMemory.h"

#include <SDL.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Relaxed order is enough: it is a plain tally, and no other data is published through it.
std::atomic<uint64_t> g_allocations{0};

// A fixed table of stacks, so recording allocates nothing itself.
constexpr int kDepth = 24;
// With 8-byte pointers a Stack takes 208 bytes, so the table is 851,968 bytes of static storage.
// Once it is full, new stacks only raise g_lost, while known ones are still counted.
constexpr int kStacks = 4096;
struct Stack {
    void* frames[kDepth];
    int depth;
    uint64_t count;
};
Stack g_stacks[kStacks];
// g_used, g_lost and the table are changed only while g_busy is held.
int g_used = 0;
uint64_t g_lost = 0;
std::atomic<bool> g_recording{false};
std::atomic_flag g_busy = ATOMIC_FLAG_INIT;  // workers allocate too
// Set while this thread is in Record. An allocation made by backtrace would otherwise enter Record
// again and spin for ever on the g_busy its own thread holds.
thread_local bool t_inside = false;

// Must stay out of line, and be called directly by the allocating function: the first two entries
// of the stack are dropped as Record and its caller. Inlining either would cut off a real caller
// instead.
[[gnu::noinline]] void Record() {
    if (!g_recording.load(std::memory_order_relaxed) || t_inside) return;
    t_inside = true;
    while (g_busy.test_and_set(std::memory_order_acquire)) {
    }
    // Two entries more than are kept, so 24 remain after the drop. If backtrace returns 10, depth
    // is 8; 2 or fewer leave nothing to store.
    void* frames[kDepth + 2];
    int depth = backtrace(frames, kDepth + 2) - 2;  // leave out Record and Allocate
    if (depth > 0) {
        // A linear search over the stacks seen so far. Depth is compared first, so memcmp reads
        // only entries that were filled in on both sides.
        int i = 0;
        for (; i < g_used; ++i)
            if (g_stacks[i].depth == depth && std::memcmp(g_stacks[i].frames, frames + 2, sizeof(void*) * depth) == 0)
                break;
        if (i < g_used) {
            ++g_stacks[i].count;
        } else if (g_used < kStacks) {
            Stack& s = g_stacks[g_used++];
            std::memcpy(s.frames, frames + 2, sizeof(void*) * depth);
            s.depth = depth;
            s.count = 1;
        } else {
            ++g_lost;
        }
    }
    // Pairs with the acquire above, so the next thread to get in sees the finished table entry.
    g_busy.clear(std::memory_order_release);
    t_inside = false;
}

[[gnu::noinline]] void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    // A size of 0 becomes 1, because malloc(0) may return null and that would be taken for a
    // failure here, while operator new must give a real pointer.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

[[gnu::noinline]] void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    auto a = static_cast<std::size_t>(align);
    // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become (100 + 63) / 64 *
    // 64 = 128. A size of 0 rounds to 0 and is then raised to one whole alignment unit.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
// SDL's memory functions wrapped before main, so every SDL allocation of the run is counted;
// the game's keeping allocator is then installed over them, as the game installs it first
// thing, so what is counted is what it takes from the heap, not what it hands out again.
std::atomic<uint64_t> g_sdlAllocations{0};
// SDL's own functions, to which the wrappers below pass each call. They must be filled in before
// the wrappers are installed.
SDL_malloc_func g_sdlMalloc;
SDL_calloc_func g_sdlCalloc;
SDL_realloc_func g_sdlRealloc;
SDL_free_func g_sdlFree;
void* SdlMalloc(size_t size) {
    g_sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    return g_sdlMalloc(size);
}
void* SdlCalloc(size_t count, size_t size) {
    g_sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    return g_sdlCalloc(count, size);
}
void* SdlRealloc(void* p, size_t size) {  // a new block or one that may move: counted
    g_sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    return g_sdlRealloc(p, size);
}
void SdlFree(void* p) { g_sdlFree(p); }
// Runs as this file's globals are initialised. The originals are fetched first since the wrappers
// call through them, and SdlMemory::Install runs only if SDL accepted the wrappers (0 means
// success). If either step fails this is false and SdlCount reports 0.
const bool g_sdlCounted = [] {
    SDL_GetOriginalMemoryFunctions(&g_sdlMalloc, &g_sdlCalloc, &g_sdlRealloc, &g_sdlFree);
    return SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree) == 0 && SdlMemory::Install();
}();
}  // namespace

uint64_t AllocationCounter::Count() { return g_allocations.load(std::memory_order_relaxed); }
uint64_t AllocationCounter::SdlCount() { return g_sdlCounted ? g_sdlAllocations.load(std::memory_order_relaxed) : 0; }

void AllocationCounter::Recording(bool on) {
    // Read once, at the first call; without the variable, recording never turns on.
    static const bool asked = std::getenv("TOYCLAW_ALLOC_STACKS") != nullptr;
    static bool warmed = false;
    if (!asked) return;
    if (on && !warmed) {
        void* warm[2];
        backtrace(warm, 2);  // its first call loads the unwinder, which allocates
        warmed = true;
    }
    g_recording = on;
}

void AllocationCounter::WriteRecorded(const char* heading) {
    const char* path = std::getenv("TOYCLAW_ALLOC_STACKS");
    if (!path) return;
    g_recording = false;
    // Recording is off by now; taking the lock once waits for a thread that is still writing its
    // entry.
    while (g_busy.test_and_set(std::memory_order_acquire)) {
    }
    g_busy.clear(std::memory_order_release);
    // Opened for appending, so the sections of several benchmarks gather in one file.
    FILE* f = std::fopen(path, "a");
    if (!f) return;
    std::fprintf(f, "== %s: %d stacks, %llu not kept\n", heading, g_used, static_cast<unsigned long long>(g_lost));
    for (int i = 0; i < g_used; ++i) {
        std::fprintf(f, "-- %llu\n", static_cast<unsigned long long>(g_stacks[i].count));
        for (int d = 0; d < g_stacks[i].depth; ++d) {
            // What is written is the offset in the module, less 1: a return address points just
            // after the call, and one byte back falls inside it, so the calling line is found. An
            // address of 0x401236 in a module at 0x400000 gives 0x1235. Addresses dladdr cannot
            // place are left out.
            Dl_info info{};
            void* at = g_stacks[i].frames[d];
            if (dladdr(at, &info) && info.dli_fname)
                std::fprintf(f, "%s 0x%lx\n", info.dli_fname,
                             static_cast<unsigned long>(static_cast<char*>(at) - static_cast<char*>(info.dli_fbase) - 1));
        }
    }
    std::fclose(f);
    // Resetting the number is enough, as Record writes every field it later reads when it takes an
    // entry again.
    g_used = 0;
    g_lost = 0;
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Does not go through Allocate, which throws; this form reports failure by returning null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
// free takes blocks from malloc and aligned_alloc alike, so every form of delete is the same and
// the size and alignment are not needed.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
