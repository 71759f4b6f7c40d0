/*
 * Switches the listed parts on and off together with the object it sits on, passing over empty
 * entries.
 */
#include "themes/ThemeSetParts.h"

#include "platform/objects/GameObject.h"

TOYCLAW_REGISTER(ThemeSetParts);

void ThemeSetParts::Describe(Description<ThemeSetParts>& d) { d.Field("parts", &ThemeSetParts::parts); }

void ThemeSetParts::OnEnable() { Show(true); }
void ThemeSetParts::OnDisable() { Show(false); }

void ThemeSetParts::Show(bool shown) {
    for (auto& part : parts)
        if (GameObject* o = part.get()) o->SetActive(shown);
}
