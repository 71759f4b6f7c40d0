#pragma once
// Counts the program's heap allocations (every form of operator new) so a benchmark can
// say how many one frame makes, and SDL's allocations apart. The counts only grow; take
// differences.
// With TOYCLAW_ALLOC_STACKS=FILE in the environment, a benchmark can also record where the
// allocations of some stretches come from (Recording), and write each different call stack
// with its count to FILE as addresses in the program, for addr2line (WriteRecorded).
#include <cstdint>

namespace AllocationCounter {
uint64_t Count();
// The C allocations made through SDL's memory functions (surfaces, text lines drawn by the
// font library, SDL's own tables), counted apart: the program's C malloc is not replaced.
// Blocks the game's SDL allocator hands out again are not heap calls and are not counted.
uint64_t SdlCount();
// Records the call stacks of the allocations made while on, when asked for.
void Recording(bool on);
// Appends what was recorded to the file, under the heading, and forgets it.
void WriteRecorded(const char* heading);
}  // namespace AllocationCounter
