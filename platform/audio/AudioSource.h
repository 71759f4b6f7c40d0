#pragma once
// A sound source on an object: one clip with loop, volume, pitch and mute, plus one-shots
// layered over it. Its position in the clip moves only as the mix is rendered, so it follows
// the runtime clock. Deactivating the object or destroying the source stops it.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioModule.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class AudioSource : public Behaviour {
public:
    // The clip played by Play; scenes name it ("clip"), code may set it directly.
    std::shared_ptr<AudioClip> clip;
    std::string clipName;
    bool loop = false;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; the clip ends after length / pitch
    bool playOnAwake = true;
    bool mute = false;  // plays on, silently
    // The game's level for the kind of sound this is (effects, music), over `volume`: the
    // game's own mixer sets it, so a caller's volume and the grown-up's setting never clash.
    float kindVolume = 1;

    static void Describe(Description<AudioSource>& d) {
        d.Field("clip", &AudioSource::clipName).Names(AssetKind::Clip);
        d.Field("loop", &AudioSource::loop);
        d.Field("volume", &AudioSource::volume);
        d.Field("pitch", &AudioSource::pitch);
        d.Field("playOnAwake", &AudioSource::playOnAwake);
        d.Field("mute", &AudioSource::mute);
        d.Operation("Play", &AudioSource::Play);
        d.Operation("Pause", &AudioSource::Pause);
        d.Operation("UnPause", &AudioSource::UnPause);
        d.Operation("Stop", &AudioSource::Stop);
        d.Operation("PlayOneShot", &AudioSource::PlayOneShotNamed);
    }

    void SetClip(std::shared_ptr<AudioClip> c);
    // Starts the clip from the beginning (or from a time set while stopped).
    void Play();
    // Keeps the position; UnPause goes on from it. One-shots pause and resume too. The sound
    // fades out over 5 ms into the pause and back in over 5 ms.
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot: stopped at once for the game, while what was heard
    // fades out over 5 ms (see AudioModule).
    void Stop();
    // Plays a clip once over whatever plays, without interrupting it.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void PlayOneShotNamed(std::string name);

    // The clip or a one-shot is playing (not paused).
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    // What a voice of this source plays with now.
    VoiceParams VoiceParamsFor(bool oneShot, float volumeScale) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool ResolveClip();
    AudioModule* module() const;
    void PruneOneShots();

    VoiceId voice_;
    std::vector<VoiceId> oneShots_;
    bool paused_ = false;
    float startTime_ = 0;  // where the next Play starts, when set while stopped
};
