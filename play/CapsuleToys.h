#pragma once
// A won toy: pops in on the award panel and performs its own looping animation with its
// voice, repeated and fading out; flies to the album button (or shrinks away) when the panel
// closes. The album lets an owned toy perform once per tap; showcases and the finish panel
// place it with the operations below.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/skeletal/SkeletonAnimation.h"

class CapsuleToys : public Behaviour {
public:
    float audioDelayTime = 0;
    std::string audioName;  // "" speaks "doll_default"
    Ref<AudioSource> voiceSource;
    float anotherAudioDelayTime = 0;
    std::string anotherAudioName;  // may be ""
    Ref<AudioSource> anotherSource;
    int volumeStep = 5;
    float voiceVolume = 0;
    Ref<SkeletonAnimation> skeleton;
    float loopPeriod = 0;  // the default animation's length: the voice's repeat period
    float offsetX = 0;
    float scaleRatio = 0.5f;

    static constexpr const char* kDefaultVoice = "doll_default";
    static constexpr const char* kFlySound = "wawa_flytoshowcase";
    static constexpr float kVolumeInterval = 4.5f;  // one step of the award voice's fade
    static constexpr float kPerformSeconds = 4.5f;  // one album performance
    static constexpr float kAwardScale = 0.58f;

    static void Describe(Description<CapsuleToys>& d);

    void Reveal();
    void PerformLater();
    void Perform();
    void StopPerformance();
    void RepeatPlayVolume();
    void PlayAudio();
    void PlayAnotherAudio();
    // target: the album button; null shrinks the toy away where it stands.
    void FlyAway(Transform* target);
    void PlaceInShowcase();
    void PopInShowcase();
    void PopInFinish();
    void PlaceInAlbum(int orderOffset);
    void Enlarge();
    void PlayFlySound();
    void Vanish();

    // The volume that a step of the award voice's fade gives.
    static float VolumeOfStep(int step);
    void ApplyVoiceVolume();

private:
    // Plays the skeleton's own animation on track 0, looping; loopPeriod = its length.
    void PlayDefaultAnimation();
    void RepeatVoices();
    void Repeat(const char* operation, float delay);
};
