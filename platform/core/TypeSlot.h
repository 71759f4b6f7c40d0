#pragma once
// A small number per type, given on its first use, for tables indexed by type: a hash of the
// type on every lookup cost more than the lookups' own work. The numbers depend on the order
// types are first used, so they only ever index tables, never decide anything.
#include <cstddef>

namespace TypeSlots {
size_t Next();
}  // namespace TypeSlots

template <class T>
size_t TypeSlot() {
    static const size_t slot = TypeSlots::Next();
    return slot;
}
