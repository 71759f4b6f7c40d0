#pragma once
// The sound bed of a machine scene: one looping ambience chosen by the machine's kind and
// its applied theme, and music that alternates two tracks with ten seconds of quiet between.
#include <string>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class RockingBar;

class AmbManager : public Behaviour {
public:
    enum class SceneType { Machine, Monster, Letter, Vehicle, Food, Jewelry };

    bool playBgmFlag = false;  // true: "bgm_1" comes next, false: "bgm_2"
    SceneType m_sceneType = SceneType::Machine;
    std::string currentAmb;
    bool bgmRunning = false;

    static constexpr float kBgmStartDelay = 3, kBgmPause = 10;
    static constexpr float kBambooFirstPause = 5, kBambooInterval = 20;

    static void Describe(Description<AmbManager>& d);
    // The kind of a theme word ("machine", "monster", ...); Machine for any other word.
    static SceneType SceneTypeOf(const std::string& toyKind);

    // themeNumber counts from 1; rockingBar is the theme's joystick, or null.
    void ApplyTheme(int themeNumber, RockingBar* rockingBar);
    void StartBgm();
    void StopBgm();
    void PlayNextBgm();
    void SwitchAmb(std::string name);

    void Awake() override;

private:
    void StartMusic();
    void StartBamboo();
    Sequence BambooSequence();
};
TOYCLAW_ENUM_NAMES(AmbManager::SceneType, "Machine", "Monster", "Letter", "Vehicle", "Food", "Jewelry")
