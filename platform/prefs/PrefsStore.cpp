#include "platform/prefs/PrefsStore.h"

// Out of line so the interface's vtable lives in one object file.
PrefsStore::~PrefsStore() = default;

// A store whose every write is final at once has nothing to gather.
void PrefsStore::Batch(const std::function<void()>& writes) {
    if (writes) writes();
}
