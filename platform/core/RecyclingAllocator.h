#pragma once
// A standard allocator over the Recycler, for std::allocate_shared of things made and let go
// of all the time (the block a weak reference shares with its object).
#include <cstddef>

#include "platform/core/Recycler.h"

template <class T>
struct RecyclingAllocator {
    using value_type = T;
    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Recycler::Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Recycler::Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept { return true; }
};
