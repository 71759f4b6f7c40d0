/*
 * Hands out 0, 1, 2 and so on from one atomic counter, so threads asking together get different
 * numbers.
 */
#include "platform/core/TypeSlot.h"

#include <atomic>

size_t TypeSlots::Next() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}
