#pragma once
// Sound for one runtime: OpenAL Soft through its loopback device, rendered by the game itself
// after each frame's drawing, exactly the frame's real seconds x 48000 samples (the fraction
// carried to the next frame). Sources therefore advance with the runtime clock: a headless
// run hears the same as a window. The window mode queues the mix to an SDL audio device; when
// none opens the game runs muted with every source's state intact. Headless runs can record
// the mix to a WAV file.
//
// Voices never start or stop mid-waveform: a stop or a pause ramps the voice down over 5 ms of
// rendered samples first (a stopped voice lives on as a "tail" that no source sees, so the
// game reads it stopped at once), a resume ramps up over 5 ms, and so does a start whose first
// sample is above -40 dBFS (a clip that begins from silence keeps its attack). A pause keeps
// the position it was paused at. The mix then goes through a MasterLimiter.
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/RuntimeModule.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/MasterLimiter.h"
#include "platform/audio/StreamWorker.h"
#include "platform/audio/WavWriter.h"

class Runtime;
class AudioSource;

// A voice as sources hold it: stale once the voice has been freed and reused.
struct VoiceId {
    int index = -1;
    uint32_t generation = 0;
    bool valid() const { return index >= 0; }
};

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool operator==(const VoiceParams&) const = default;
};

class AudioModule : public RuntimeModule {
public:
    static constexpr FramePlace kFramePlace = FramePlace::Audio;

    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kMaxVoices = 64;
    static constexpr int kFadeOutFrames = 240;  // 5 ms: stop and pause
    // 5 ms, its first sample silent: resume, and a start on a loud sample. As long as the fade
    // out, so fades begun together end together and a frame renders in as few pieces as can be.
    static constexpr int kFadeInFrames = 240;
    static constexpr float kLoudStart = 0.01f;  // -40 dBFS

    explicit AudioModule(Runtime& runtime);
    ~AudioModule() override;

    // Clips by name: the cache, else "Resources/Audios/NAME.ogg" of the content folder.
    // Null when there is none (callers log their own message); an unreadable file is logged.
    std::shared_ptr<AudioClip> LoadClip(const std::string& name);
    // A clip from OGG bytes (archives hand these over), cached under its name; null if unreadable.
    std::shared_ptr<AudioClip> LoadClipFromBytes(const std::string& name, const uint8_t* bytes, size_t size);
    // Puts a clip made elsewhere (PCM) into the cache under its name.
    void AddClip(std::shared_ptr<AudioClip> clip);
    void ForgetClip(const std::string& name);
    // Lets go of the clips read from the content folder that nothing plays or holds now (a scene
    // change): LoadClip reads one again when it is next asked for.
    void ForgetUnusedClips();
    // Starts reading a clip of the content folder on a worker, so that the frame that first
    // plays it (a long music bed) does not decode it; LoadClip takes the result, waiting only
    // for what is not done. The web build, without threads, reads it when first asked.
    void PrefetchClip(const std::string& name);
    // The end of a frame that began a scene reads ahead, the same way, the short clips its active
    // objects can play (those their types declare they play and those their fields name); a
    // frame end that finds one read hands it to the mixer, so its first play decodes and
    // allocates nothing. This waits for every read ahead and hands them over now.
    void FinishReadingAhead();
    bool HasCachedClip(const std::string& name) const { return clips_.count(name) > 0; }

    // M toggles this; sources keep playing silently.
    void SetMuted(bool muted);
    bool muted() const { return muted_; }
    // While paused (the window lost focus) nothing is rendered, so no source moves on.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // The whole mix from now on goes to a WAV file too (16-bit stereo at 48 kHz).
    bool StartRecording(const std::string& path);
    // Finishes the file; false if any write failed.
    bool StopRecording();
    bool recording() const { return wav_.isOpen(); }

    // Sees every rendered block (interleaved stereo floats), for tests and tools.
    using MixTap = std::function<void(const float* samples, size_t frames)>;
    int AddMixTap(MixTap tap);
    void RemoveMixTap(int id);

    // Renders frames now; the frame calls this itself with its own share of samples.
    void Render(size_t frames);
    uint64_t renderedFrames() const { return rendered_; }
    bool mixerOpen() const { return context_ != nullptr; }
    bool deviceOpen() const { return sdlDevice_ != 0; }
    // Sample frames waiting in the device's queue (0 without a device).
    size_t queuedDeviceFrames() const;
    // Voices of sources (playing or paused); tails fading out after a stop are not counted.
    int activeVoices() const;
    // Voices still fading out after their source stopped them.
    int tailVoices() const;
    const MasterLimiter& limiter() const { return limiter_; }

    // Voices, for AudioSource: an owner's volume, pitch, loop and mute are read before each
    // render; a voice whose owner is gone stops.
    VoiceId StartVoice(const std::shared_ptr<AudioClip>& clip, AudioSource* owner, bool oneShot, float volumeScale,
                       double startSeconds);
    void StopVoice(VoiceId id);
    void PauseVoice(VoiceId id);
    void ResumeVoice(VoiceId id);
    VoiceState GetVoiceState(VoiceId id) const;
    double VoiceTime(VoiceId id) const;
    void SetVoiceTime(VoiceId id, double seconds);

    void OnInput() override;
    void OnFrameEnd() override;
    void OnAfterRender() override;

private:
    struct Voice;
    struct BufferEntry;
    struct Reading {
        std::future<std::shared_ptr<AudioClip>> clip;
        bool keepLong = true;  // false: read for a scene, a streamed clip is not kept
    };
    void ReadAhead(const std::string& name, bool keepLong);
    void PrefetchSceneClips();
    void TakeReadClips(bool wait);
    bool Bind() const;
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
    void SyncVoices();
    void FreeFinishedVoices();
    void DeleteUnheldBuffers();
    void FreeVoice(Voice& v);
    void Release(Voice& v);
    void FadeTo(Voice& v, float level, int frames);
    void MixSegmented(size_t frames);
    void EndFade(Voice& v);
    void Deliver(const float* samples, size_t frames);
    // Streamed clips: where a voice is in its clip, moving it, and its queue of decoded pieces.
    int Offset(const Voice& v) const;
    void SetOffset(Voice& v, int offset, double fraction = 0);
    void QueuePiece(Voice& v, size_t start, size_t frames, bool silent = false);
    void ReclaimPlayed(Voice& v);
    void FeedStream(Voice& v, size_t frames);
    void UnloopStream(Voice& v);
    void OpenDevice();
    void FeedDevice(const float* samples, size_t frames);

    Runtime& runtime_;
    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    std::vector<Voice> voices_;
    std::unordered_map<const AudioClip*, BufferEntry> buffers_;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::unordered_set<std::string> fileClips_;  // of those, the ones LoadClip read
    std::unordered_map<std::string, Reading> prefetching_;
    std::vector<float> mix_;
    std::vector<int16_t> streamScratch_;
    StreamWorker streamWorker_;
    int streamVoices_ = 0;  // voices playing a streamed clip
    size_t scenesSeen_ = 0;  // scenes begun when the clips were last read ahead
    MasterLimiter limiter_{kRate};
    std::vector<std::pair<int, MixTap>> taps_;
    // Whether anyone hears the mix (a device, a recording, a tap): streams unheard skip decoding.
    std::shared_ptr<std::atomic<bool>> heard_ = std::make_shared<std::atomic<bool>>(false);
    void FollowListeners();
    int nextTap_ = 1;
    WavWriter wav_;
    bool wavFailed_ = false;
    bool muted_ = false, paused_ = false;
    double renderSeconds_ = 0;  // real seconds of unpaused frames so far
    uint64_t rendered_ = 0;
    uint64_t clockFrames_ = 0;  // of those, rendered for frames of the clock
    bool started_ = false;
    uint64_t constructFrame_ = 0;
    double constructRealTime_ = 0, constructDt_ = 0, lastRealTime_ = 0;
    uint32_t sdlDevice_ = 0;
    bool sdlAudioInit_ = false;
    bool warnedFull_ = false;
};
