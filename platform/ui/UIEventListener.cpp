/*
 * Finds or adds the listener whose callbacks UIModule::Send runs; Awake asks the runtime for that
 * module.
 */
#include "platform/ui/UIEventListener.h"

#include "platform/Runtime.h"
#include "platform/ui/UIModule.h"

TOYCLAW_REGISTER(UIEventListener);

UIEventListener& UIEventListener::Get(GameObject& object) {
    if (auto* l = object.GetComponent<UIEventListener>()) return *l;
    return *object.AddComponent<UIEventListener>();
}

void UIEventListener::Awake() { runtime().Module<UIModule>(); }
