#pragma once
// Counts the program's heap allocations (every form of operator new) so a benchmark can
// say how many one frame makes. The count only grows; take differences.
#include <cstdint>

namespace AllocationCounter {
uint64_t Count();
}  // namespace AllocationCounter
