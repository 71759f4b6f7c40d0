#pragma once
// Memory for the small things the game makes and lets go of over and over (game objects and
// components, sequences and their frames, weak-reference blocks): a block let go is kept in a
// list of its size and handed out again, so steady play does not go to the heap. Only memory
// is reused, never an object: what is made in it is made new, with its own id, as before.
// Blocks are kept for the program's life (no more than were ever in use at once, and the
// rest of the few that came from the heap with them). A build
// with AddressSanitizer goes straight to the heap, so it still sees every use after free.
#include <cstddef>

namespace Recycler {
// A block of at least `size` bytes, aligned as operator new aligns.
void* Take(std::size_t size);
// Gives back a block from Take with the same size.
void Give(void* block, std::size_t size) noexcept;
// Whether blocks are kept at all (not under AddressSanitizer).
bool Keeps();
}  // namespace Recycler
