/*
 * Walks a hint's tree depth first, parent before children, to list what has a colour, then fades
 * that list and removes the root.
 */
#include "menus/GuideHint.h"

#include "behaviours/MyTween.h"
#include "platform/Runtime.h"
#include "platform/tween/ColorTarget.h"

namespace GuideHint {

namespace {
void Collect(GameObject& object, std::vector<Ref<GameObject>>& out) {
    for (auto& c : object.components())
        if (dynamic_cast<ColorTarget*>(c.get())) {
            out.emplace_back(&object);
            // One entry per object, even with two coloured components, so each gets a single fade.
            break;
        }
    for (Transform* child : object.transform().children()) Collect(child->gameObject(), out);
}
}  // namespace

std::vector<Ref<GameObject>> Pictures(GameObject& root) {
    std::vector<Ref<GameObject>> out;
    Collect(root, out);
    return out;
}

void FadeOutAndRemove(GameObject& root, const std::vector<Ref<GameObject>>& pictures, float seconds) {
    for (const Ref<GameObject>& p : pictures)
        if (GameObject* g = p.get()) MyTween::AlphaTo(g, seconds, 0);
    root.runtime().world().Destroy(&root, seconds);
}

}  // namespace GuideHint
