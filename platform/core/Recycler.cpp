#include "platform/core/Recycler.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeep = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeep = false;
#else
constexpr bool kKeep = true;
#endif
#else
constexpr bool kKeep = true;
#endif

// Sizes in steps of 16 bytes up to 1 KiB; larger blocks are rare and go to the heap.
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kStep;
// Blocks taken from the heap together: about 2 KiB at a time, at most 8.
constexpr std::size_t kPiece = 2048;
constexpr std::size_t kMostPerPiece = 8;

struct FreeBlock {
    FreeBlock* next;
};

// Plain data, so it is ready before any static constructor runs and outlives every destructor.
FreeBlock* g_free[kClasses] = {};
std::atomic_flag g_lock = ATOMIC_FLAG_INIT;  // a worker may let go of something too

struct Locked {
    Locked() {
        while (g_lock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Locked() { g_lock.clear(std::memory_order_release); }
};

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }

}  // namespace

void* Recycler::Take(std::size_t size) {
    if (!kKeep || size > kLargest) return ::operator new(size);
    std::size_t c = ClassOf(size);
    {
        Locked lock;
        if (FreeBlock* b = g_free[c]) {
            g_free[c] = b->next;
            return b;
        }
    }
    // None kept: a few blocks of the size come from the heap in one piece, the rest kept, so
    // things made a little more often than ever before do not go to the heap each time.
    const std::size_t block = (c + 1) * kStep;
    const std::size_t count = std::clamp<std::size_t>(kPiece / block, 1, kMostPerPiece);
    auto* piece = static_cast<char*>(::operator new(block * count));
    Locked lock;
    for (std::size_t i = count - 1; i > 0; --i) {
        auto* b = reinterpret_cast<FreeBlock*>(piece + i * block);
        b->next = g_free[c];
        g_free[c] = b;
    }
    return piece;
}

void Recycler::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!kKeep || size > kLargest) {
        ::operator delete(block);
        return;
    }
    std::size_t c = ClassOf(size);
    auto* b = static_cast<FreeBlock*>(block);
    Locked lock;
    b->next = g_free[c];
    g_free[c] = b;
}

bool Recycler::Keeps() { return kKeep; }
