#pragma once
// A small crossed-out speaker in the top-right corner of every scene while the game is muted,
// so a grown-up sees at a glance why it is silent. It lives across scene loads, on an interface
// root of its own, above the scene's own interface.
class Runtime;
class GameObject;

class MutedSign {
public:
    static GameObject* Show(Runtime& rt);
    static void Hide(Runtime& rt);
    // The shown sign, or null.
    static GameObject* Find(Runtime& rt);

    static constexpr const char* kObjectName = "Muted Sign";
    static constexpr const char* kSprite = "muted_sign";
    static constexpr float kSize = 56;  // interface pixels: seen, but no button
};
