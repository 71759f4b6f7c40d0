#pragma once
// A flip-book on the object's sprite: the atlas sprites whose names start with a prefix,
// in name order, each shown for its own time; forwards or backwards, looping, after a
// delay, starting hidden, ending on an empty or on the first frame.
#include <string>
#include <vector>

#include "platform/reflect/TypeRegistry.h"

class SpriteFrameTarget;

enum class LastFrameType { Null, Empty, FirstFrame };
TOYCLAW_ENUM_NAMES(LastFrameType, "Null", "Empty", "FirstFrame")

class SpriteAnimation : public Behaviour {
public:
    float m_Delay = 0;
    std::string m_Prefix;
    bool m_Loop = true;
    bool m_AutoPlay = true;
    bool m_StartHide = false;
    bool m_PixelPerfect = false;
    LastFrameType m_LastFrameType = LastFrameType::Null;
    float m_DefaultDelta = 0.1f;
    int m_StartFrame = 0;
    std::vector<float> m_FixedDeltas;

    bool isPlaying = false;
    int frameIndex = 0;
    SpriteFrameTarget* sprite = nullptr;  // the object's own sprite
    std::vector<std::string> frameNames;
    float elapsed = 0;
    bool isForward = true;

    static void Describe(Description<SpriteAnimation>& d);

    const std::string& Prefix() const { return m_Prefix; }
    void SetPrefix(const std::string& value);
    void Play(bool forward);
    void Pause() { isPlaying = false; }
    void Resume() { isPlaying = true; }
    void Show();
    void Hide();
    bool IsHidden() const;
    bool IsPlaying() const { return isPlaying; }
    void RebuildFrames();

    void Start() override;
    void Update() override;

private:
    void ShowFrame(int index);
};
