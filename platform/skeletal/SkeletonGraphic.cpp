#include "platform/skeletal/SkeletonGraphic.h"

#include "platform/Runtime.h"
#include "platform/ui/UIModule.h"
#include "platform/ui/Widget.h"

TOYCLAW_REGISTER(SkeletonGraphic);

int SkeletonGraphic::drawOrderBase() const {
    // Widgets draw in the order of their ranks; sit just above the nearest one around us.
    runtime().Module<UIModule>().RefreshOrderOncePerFrame();
    for (Transform* p = &transform(); p; p = p->parent())
        if (auto* w = p->gameObject().GetComponent<Widget>()) return w->sortingOrder + w->drawRank() + sortingOrder;
    return sortingOrder;
}
