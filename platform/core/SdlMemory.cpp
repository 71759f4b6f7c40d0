#include "platform/core/SdlMemory.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Classes: steps of 16 bytes up to 256, then four to each doubling up to 128 KiB.
constexpr size_t kSmallStep = 16;
constexpr size_t kSmall = 256;
constexpr size_t kSmallClasses = kSmall / kSmallStep;
constexpr int kFirstDoubling = 8;  // (256, 512]
constexpr int kLastDoubling = 16;  // (64 KiB, 128 KiB]
constexpr size_t kLargest = size_t{1} << (kLastDoubling + 1);
constexpr size_t kClasses = kSmallClasses + 4 * (kLastDoubling - kFirstDoubling + 1);
constexpr uint32_t kLarge = 0xFFFFFFFFu;

// Before each block: its class and the size asked for. 16 bytes keep the block aligned as
// the heap aligns.
struct alignas(16) Header {
    uint32_t sizeClass;
    size_t size;
};
static_assert(sizeof(Header) == 16);

struct FreeBlock {
    FreeBlock* next;
};

// Plain data, ready before any static constructor runs.
FreeBlock* g_free[kClasses] = {};
std::atomic_flag g_lock = ATOMIC_FLAG_INIT;  // SDL's audio and other threads allocate too
SdlMemory::Heap g_heap = {nullptr, nullptr, nullptr, nullptr};
std::atomic<uint64_t> g_heapTakes{0};
std::atomic<uint64_t> g_heapGives{0};
std::atomic<uint64_t> g_reused{0};
std::atomic<bool> g_installed{false};

struct Locked {
    Locked() {
        while (g_lock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Locked() { g_lock.clear(std::memory_order_release); }
};

int HighBit(size_t v) { return static_cast<int>(sizeof(size_t) * 8 - 1) - __builtin_clzl(static_cast<unsigned long>(v)); }

uint32_t ClassOf(size_t size) {
    if (size <= kSmall) return static_cast<uint32_t>(size == 0 ? 0 : (size - 1) / kSmallStep);
    if (size > kLargest) return kLarge;
    const int e = HighBit(size - 1);  // size in (2^e, 2^(e+1)]
    const size_t step = size_t{1} << (e - 2);
    const size_t k = (size + step - 1) / step;  // 5..8
    return static_cast<uint32_t>(kSmallClasses + 4 * (e - kFirstDoubling) + (k - 5));
}

size_t CapacityOf(uint32_t c) {
    if (c < kSmallClasses) return (c + 1) * kSmallStep;
    const size_t i = c - kSmallClasses;
    const int e = kFirstDoubling + static_cast<int>(i / 4);
    return (i % 4 + 5) * (size_t{1} << (e - 2));
}

void* HeapMalloc(size_t n) {
    g_heapTakes.fetch_add(1, std::memory_order_relaxed);
    return g_heap.malloc ? g_heap.malloc(n) : std::malloc(n);
}
void* HeapCalloc(size_t count, size_t n) {
    g_heapTakes.fetch_add(1, std::memory_order_relaxed);
    return g_heap.calloc ? g_heap.calloc(count, n) : std::calloc(count, n);
}
void* HeapRealloc(void* p, size_t n) {
    g_heapTakes.fetch_add(1, std::memory_order_relaxed);
    return g_heap.realloc ? g_heap.realloc(p, n) : std::realloc(p, n);
}
void HeapFree(void* p) {
    g_heapGives.fetch_add(1, std::memory_order_relaxed);
    if (g_heap.free)
        g_heap.free(p);
    else
        std::free(p);
}

Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }
void* BlockOf(Header* h) { return h + 1; }

// A block of the class from its list, or null.
Header* TakeKept(uint32_t c) {
    Locked lock;
    FreeBlock* b = g_free[c];
    if (!b) return nullptr;
    g_free[c] = b->next;
    return reinterpret_cast<Header*>(b);
}

void* Take(size_t size, bool zeroed) {
    if (size == 0) size = 1;
    const uint32_t c = ClassOf(size);
    Header* h = nullptr;
    if (c != kLarge) {
        h = TakeKept(c);
        if (h) {
            g_reused.fetch_add(1, std::memory_order_relaxed);
            if (zeroed) std::memset(BlockOf(h), 0, size);
        } else {
            const size_t bytes = sizeof(Header) + CapacityOf(c);
            h = static_cast<Header*>(zeroed ? HeapCalloc(1, bytes) : HeapMalloc(bytes));
        }
    } else {
        if (size > SIZE_MAX - sizeof(Header)) return nullptr;
        h = static_cast<Header*>(zeroed ? HeapCalloc(1, sizeof(Header) + size) : HeapMalloc(sizeof(Header) + size));
    }
    if (!h) return nullptr;
    h->sizeClass = c;
    h->size = size;
    return BlockOf(h);
}

}  // namespace

void SdlMemory::UseHeap(const Heap& heap) { g_heap = heap; }

bool SdlMemory::Install() {
#if defined(__SANITIZE_ADDRESS__)
    // As the recycler: under the address sanitizer every block goes to the heap, so that a block
    // used after it was freed is seen.
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    if (g_installed.exchange(true)) return true;
    SDL_malloc_func m;
    SDL_calloc_func c;
    SDL_realloc_func r;
    SDL_free_func f;
    SDL_GetMemoryFunctions(&m, &c, &r, &f);
    UseHeap({m, c, r, f});
    return SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) == 0;
}

void* SdlMemory::Malloc(size_t size) { return Take(size, false); }

void* SdlMemory::Calloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    return Take(count * size, true);
}

void* SdlMemory::Realloc(void* block, size_t size) {
    if (!block) return Malloc(size);
    if (size == 0) {  // as the C library's realloc: the block is freed
        Free(block);
        return nullptr;
    }
    Header* h = HeaderOf(block);
    const uint32_t c = ClassOf(size);
    if (c != kLarge && c == h->sizeClass) {  // still fits its class
        h->size = size;
        return block;
    }
    if (c == kLarge && h->sizeClass == kLarge) {
        if (size > SIZE_MAX - sizeof(Header)) return nullptr;
        auto* moved = static_cast<Header*>(HeapRealloc(h, sizeof(Header) + size));
        if (!moved) return nullptr;
        moved->size = size;
        return BlockOf(moved);
    }
    void* grown = Take(size, false);
    if (!grown) return nullptr;  // the old block stays the caller's, as realloc leaves it
    std::memcpy(grown, block, h->size < size ? h->size : size);
    Free(block);
    return grown;
}

void SdlMemory::Free(void* block) {
    if (!block) return;
    Header* h = HeaderOf(block);
    if (h->sizeClass == kLarge) {
        HeapFree(h);
        return;
    }
    const uint32_t c = h->sizeClass;  // the list's link is written over the header
    auto* b = reinterpret_cast<FreeBlock*>(h);
    Locked lock;
    b->next = g_free[c];
    g_free[c] = b;
}

SdlMemory::Stats SdlMemory::Counts() {
    return {g_heapTakes.load(std::memory_order_relaxed), g_heapGives.load(std::memory_order_relaxed),
            g_reused.load(std::memory_order_relaxed)};
}

size_t SdlMemory::Capacity(size_t size) {
    const uint32_t c = ClassOf(size == 0 ? 1 : size);
    return c == kLarge ? size : CapacityOf(c);
}
