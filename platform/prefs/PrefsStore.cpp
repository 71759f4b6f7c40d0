#include "platform/prefs/PrefsStore.h"

// Out of line so the interface's vtable lives in one object file.
PrefsStore::~PrefsStore() = default;
