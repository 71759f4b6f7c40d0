/*
 * Shows a list of atlas sprites one after another on the object's SpriteFrameTarget, paced by the
 * runtime clock. Start builds the list with RebuildFrames, then may hide the sprite and may call
 * Play. Play rebuilds the list, picks the first frameIndex and shows it; from then on Update moves
 * frameIndex and passes it to ShowFrame. RebuildFrames has to come before any ShowFrame, since it
 * finds the sprite and fills frameNames. Pausing only stops Update, so frameIndex and elapsed
 * survive until Resume.
 */
#include "behaviours/SpriteAnimation.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/render/SpriteFrameTarget.h"
#include "platform/render/SpriteStore.h"

TOYCLAW_REGISTER(SpriteAnimation);

void SpriteAnimation::Describe(Description<SpriteAnimation>& d) {
    d.Field("m_Delay", &SpriteAnimation::m_Delay);
    d.Field("m_Prefix", &SpriteAnimation::m_Prefix);
    d.Field("m_Loop", &SpriteAnimation::m_Loop);
    d.Field("m_AutoPlay", &SpriteAnimation::m_AutoPlay);
    d.Field("m_StartHide", &SpriteAnimation::m_StartHide);
    d.Field("m_PixelPerfect", &SpriteAnimation::m_PixelPerfect);
    d.Field("m_LastFrameType", &SpriteAnimation::m_LastFrameType);
    d.Field("m_DefaultDelta", &SpriteAnimation::m_DefaultDelta);
    d.Field("m_StartFrame", &SpriteAnimation::m_StartFrame);
    d.Field("m_FixedDeltas", &SpriteAnimation::m_FixedDeltas);
    d.Field("isPlaying", &SpriteAnimation::isPlaying);
    d.Field("frameIndex", &SpriteAnimation::frameIndex);
    d.Field("isForward", &SpriteAnimation::isForward);
    d.Operation("Play", &SpriteAnimation::Play);
    d.Operation("Pause", &SpriteAnimation::Pause);
    d.Operation("Resume", &SpriteAnimation::Resume);
    d.Operation("Show", &SpriteAnimation::Show);
    d.Operation("Hide", &SpriteAnimation::Hide);
    d.Operation("RebuildFrames", &SpriteAnimation::RebuildFrames);
    d.Operation("SetPrefix", &SpriteAnimation::SetPrefix);
}

// frameIndex is kept, so a playing animation goes on at the same place in the new list. If that
// place is past its end, say 7 of 4 frames, the next Update treats it as the end.
void SpriteAnimation::SetPrefix(const std::string& value) {
    if (value == m_Prefix) return;
    m_Prefix = value;
    RebuildFrames();
}

void SpriteAnimation::RebuildFrames() {
    if (!sprite) sprite = GetComponent<SpriteFrameTarget>();
    frameNames.clear();
    std::string atlas = sprite ? sprite->atlasName() : "";
    if (!atlas.empty())
        for (auto& name : runtime().Module<SpriteStore>().AtlasSprites(atlas))
            if (m_Prefix.empty() || name.rfind(m_Prefix, 0) == 0) frameNames.push_back(name);
    // The order is by character, not by number: "a_10" comes before "a_2", so numbered names need
    // leading zeros.
    std::sort(frameNames.begin(), frameNames.end());
    // Filled only while empty: times given by the scene, or by an earlier build, stay when the
    // list changes.
    if (m_FixedDeltas.empty()) m_FixedDeltas.assign(frameNames.size(), m_DefaultDelta);
}

void SpriteAnimation::Start() {
    RebuildFrames();
    // Both endings happen once, so they override a looping setting from the scene.
    if (m_LastFrameType == LastFrameType::Empty || m_LastFrameType == LastFrameType::FirstFrame) m_Loop = false;
    if (m_StartHide) Hide();
    if (m_AutoPlay) Play(true);
}

void SpriteAnimation::Play(bool forward) {
    isForward = forward;
    RebuildFrames();
    Invoke("Show", m_Delay);
    isPlaying = true;
    // Starting below zero adds the delay to the first picture's time: with a delay of 0.5 and a
    // time of 0.1 it stays for just over 0.6 s.
    elapsed = -m_Delay;
    // Backwards starts from the last picture only when frameIndex is 0; otherwise it runs back
    // from where it stands. An empty list gives -1, which ShowFrame ignores.
    if (forward) {
        frameIndex = m_StartFrame;
    } else if (frameIndex == 0) {
        frameIndex = static_cast<int>(frameNames.size()) - 1;
    }
    ShowFrame(frameIndex);
}

void SpriteAnimation::Show() {
    if (sprite) sprite->SetAlpha(1);
}

void SpriteAnimation::Hide() {
    if (!sprite) sprite = GetComponent<SpriteFrameTarget>();
    if (sprite) sprite->SetAlpha(0);
}

bool SpriteAnimation::IsHidden() const { return sprite && sprite->alpha() == 0; }

void SpriteAnimation::ShowFrame(int index) {
    if (!sprite || index < 0 || index >= static_cast<int>(frameNames.size())) return;
    sprite->SetSpriteName(frameNames[static_cast<size_t>(index)]);
    if (m_PixelPerfect) sprite->MakePixelPerfect();
}

void SpriteAnimation::Update() {
    int count = static_cast<int>(frameNames.size());
    if (!isPlaying || count <= 1) return;
    elapsed += runtime().clock().deltaTime();
    if (m_FixedDeltas.size() < 2) return;
    // A scene may give fewer times than frames: the rest use the default.
    float delta = frameIndex >= 0 && frameIndex < static_cast<int>(m_FixedDeltas.size())
                      ? m_FixedDeltas[static_cast<size_t>(frameIndex)]
                      : m_DefaultDelta;
    // At most one step per Update, and the time left over is dropped, so a long frame never skips
    // pictures.
    if (elapsed > delta) {
        elapsed = 0;
        frameIndex += isForward ? 1 : -1;
    }
    if (frameIndex >= count || frameIndex < 0) {
        if (m_LastFrameType == LastFrameType::FirstFrame) {
            isPlaying = false;
            ShowFrame(0);
        } else if (m_LastFrameType == LastFrameType::Empty) {
            Hide();
        }
        frameIndex = m_StartFrame;
        isPlaying = m_Loop;
        // Returning here keeps the closing picture, or the hidden sprite, instead of showing
        // m_StartFrame.
        if (!m_Loop) return;
    }
    ShowFrame(frameIndex);
}
