/*
 * Finds an object's event relay or adds one, so subscribers share it.
 */
#include "play/Collider2DEvent.h"

TOYCLAW_REGISTER(Collider2DEvent);

Collider2DEvent* Collider2DEvent::Get(GameObject& object) {
    if (auto* relay = object.GetComponent<Collider2DEvent>()) return relay;
    return object.AddComponent<Collider2DEvent>();
}
