#pragma once
// The memory SDL and the font library allocate through (SDL_malloc and its kin): blocks up to
// 128 KiB are kept when freed, in a list of their size class, and handed out again, so a text
// drawn again at a size it had before (a surface of the same size) does not go to the heap.
// Larger blocks (pictures being loaded) go straight to the heap and back.
// Install must run before anything in SDL allocates; it is safe from any thread afterwards.
#include <cstddef>
#include <cstdint>

namespace SdlMemory {
// The functions blocks come from and go back to.
struct Heap {
    void* (*malloc)(size_t size);
    void* (*calloc)(size_t count, size_t size);
    void* (*realloc)(void* block, size_t size);
    void (*free)(void* block);
};

// Gives SDL the keeping functions, over the memory functions SDL has now (SDL's own, or a
// counter's that wrapped them). Calling it again does nothing. False if SDL refused them.
bool Install();

// The same functions for direct use (SDL_malloc's contract), with the heap they use.
void UseHeap(const Heap& heap);
void* Malloc(size_t size);
void* Calloc(size_t count, size_t size);
void* Realloc(void* block, size_t size);
void Free(void* block);

// Calls made to the heap since the start: malloc, calloc and realloc (each may allocate),
// and free; and blocks handed out again from a list.
struct Stats {
    uint64_t heapTakes;
    uint64_t heapGives;
    uint64_t reused;
};
Stats Counts();
// The size a block of the given size is given (its class), or the size itself when it is
// larger than the largest class.
size_t Capacity(size_t size);
}  // namespace SdlMemory
