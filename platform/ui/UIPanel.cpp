/*
 * Computes a panel's effective alpha by multiplying its own with those of the widgets and panels
 * on every ancestor: 0.5 under a widget at 0.5 gives 0.25.
 */
#include "platform/ui/UIPanel.h"

#include "platform/ui/Widget.h"

TOYCLAW_REGISTER(UIPanel);

float UIPanel::finalAlpha() const {
    float a = alpha;
    for (Transform* p = transform().parent(); p; p = p->parent()) {
        for (auto* w : p->gameObject().GetComponents<Widget>()) a *= w->color.a;
        for (auto* panel : p->gameObject().GetComponents<UIPanel>()) a *= panel->alpha;
    }
    return a;
}
