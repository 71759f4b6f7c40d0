#pragma once
// One machine on the selection carousel: drawn with the background of the theme bought for
// its kind, centred by a tap, entered by a tap once centred (a squash-and-stretch, then its
// scene "e_0"+sceneSign). A machine whose scene is not in the game yet stands behind a
// closed shutter: a tap on it only rattles the shutter with a soft "not yet".
#include <string>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class SlideMachinePanel;
class SpriteRenderer;

class ToyMachine : public Behaviour {
public:
    Ref<SlideMachinePanel> _slidePanel;
    std::string toyKind;  // the kind word of the machine's saved keys
    int sceneSign = 1;    // 1..6: the machine opens "e_0"+sceneSign
    Ref<SpriteRenderer> backSprite;
    std::vector<std::string> backgroundSprites;  // by the theme bought for the kind
    Ref<GameObject> shutter;  // shown while the machine's scene is not in the game
    bool sceneReady = false;  // its scene is in the game (found when the scene starts)

    static constexpr const char* kNotYet = "shutter_notyet";
    static constexpr float kLoadDelay = 1;

    static void Describe(Description<ToyMachine>& d);

    std::string SceneName() const { return "e_0" + std::to_string(sceneSign); }
    // Whether the baked content holds the scene (the scene loader could change to it).
    static bool SceneIsBuilt(const std::string& scene);

    void OnMachineClick();
    Sequence PlayPressBounce();
    void Start() override;

private:
    Sequence Rattle();
};
