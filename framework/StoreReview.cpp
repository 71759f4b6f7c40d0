#include "framework/StoreReview.h"

#include "platform/Runtime.h"

bool StoreReview::RequestInAppReview(Runtime& rt) {
    // Only the phone builds have a store to ask; this build runs on desktops.
    (void)rt;
    return false;
}
