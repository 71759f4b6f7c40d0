#pragma once
// The phone store's in-app review dialog. Desktops have none: asking does nothing there.
class Runtime;

class StoreReview {
public:
    // False when the platform has no such dialog.
    static bool RequestInAppReview(Runtime& rt);
};
