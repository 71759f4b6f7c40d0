#pragma once
// The title scene: the game's title in the player's language with its spoken subtitle, music,
// three breathing machines, and the start button that leads to the machine carousel. The
// button waits out the scene's first second and counts only its first tap.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"

class TitleManage : public Behaviour {
public:
    Ref<GameObject> startButton;
    Ref<Transform> backMachine_1, backMachine_2, backMachine_3;
    Ref<GameObject> ChineseTitle, ChineseTraTitle, JapaneseTitle, EnglishTitle, KoreanTitle;

    static constexpr float kReadyAfter = 1;
    static constexpr float kStartDelay = 0.2f;

    static void Describe(Description<TitleManage>& d);
    void Start() override;
    void OnStartClick();
    void EyeSound();
    void WingSound();
    bool busy() const { return busy_; }

private:
    void ShowTitle();
    bool busy_ = true;
    Tween breathe_[3];
};
