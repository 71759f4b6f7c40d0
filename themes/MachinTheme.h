#pragma once
// One entry of the theme shop's list: a machine preview with its joystick, and either the
// price with a coin icon or the "owned" tick. A tap applies an owned theme, buys an affordable
// one, or wobbles the preview when the coins are not enough.
#include <string>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"

class TextMesh;
class ThemeShop;

class MachinTheme : public Behaviour {
public:
    bool isUnlock = false;  // owned; set in the scene for free themes
    int pricing = 0;
    Ref<ThemeShop> _themeShop;
    Ref<GameObject> m_Machine;
    Ref<Transform> rockerTran;
    Ref<GameObject> m_Coin;
    Ref<TextMesh> pricingText;
    Ref<GameObject> m_Right;
    int entryNumber = 0;  // 1-based, from the object's name
    std::string purchaseKey;
    bool isWobbling = false;

    static void Describe(Description<MachinTheme>& d);

    void Start() override;

    void Select();
    void Deselect();
    void OnEntryClick();
    // Owned: free in the scene or bought, read from the save before the entry has started.
    bool IsOwned() const;

private:
    void Purchase();
    void FlyOff(GameObject* object);
    Sequence Wobble();
    Tween rock_;
};
