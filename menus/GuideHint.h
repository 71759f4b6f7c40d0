#pragma once
// What the two finger hints share: the pictures under a hint, and their fade out before the
// hint is removed.
#include <vector>

#include "platform/objects/GameObject.h"

namespace GuideHint {
// The objects under root (root too) that carry something with a colour: sprites, widgets.
std::vector<Ref<GameObject>> Pictures(GameObject& root);
// Fades them to alpha 0 over `seconds` and destroys root when the fade is over.
void FadeOutAndRemove(GameObject& root, const std::vector<Ref<GameObject>>& pictures, float seconds);
}  // namespace GuideHint
