/*
 * Drives the voices of one source through the audio module, which does the mixing. The source
 * keeps one voice id for its clip and a list of ids for one-shots, and asks the module for their
 * state instead of tracking when they end. Playing needs an active, enabled source; disabling or
 * destroying it goes through Stop. A start time set while no voice is live waits here until the
 * next Play.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/objects/GameObject.h"

TOYCLAW_REGISTER(AudioSource);

AudioModule* AudioSource::module() const {
    // Stopping never makes the module; only playing does.
    return runtime().FindModule<AudioModule>();
}

bool AudioSource::ResolveClip() {
    // A clip already held wins over clipName; a failed load keeps nothing, so the next call tries
    // again.
    if (clip) return true;
    if (clipName.empty()) return false;
    clip = runtime().Module<AudioModule>().LoadClip(clipName);
    if (!clip) runtime().log().Warning("AudioSource on " + name() + ": no sound clip named \"" + clipName + "\"");
    return clip != nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    clip = std::move(c);
    if (!clip) {
        clipName.clear();
        return;
    }
    // A source made in play for one sound takes a kept name's memory for a long clip name.
    if (clipName.capacity() < clip->name().size()) clipName = world().SpareName(clip->name().size());
    clipName.assign(clip->name());
}

VoiceParams AudioSource::VoiceParamsFor(bool oneShot, float volumeScale) const {
    VoiceParams p;
    // Only volumeScale has no upper limit: volume 0.5, kindVolume 0.5 and a scale of 2 give 0.5,
    // while 1, 1 and 2 give 2.
    p.gain = mute ? 0.f : std::clamp(volume, 0.f, 1.f) * std::clamp(kindVolume, 0.f, 1.f) * std::max(volumeScale, 0.f);
    p.pitch = std::max(pitch, 0.f);
    // A one-shot ignores the source's loop flag, so it comes to an end and can be pruned.
    p.loop = !oneShot && loop;
    return p;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    if (!ResolveClip()) return;
    AudioModule& m = runtime().Module<AudioModule>();
    m.StopVoice(voice_);
    // The start time serves one Play; clearing it makes the following one begin at 0.
    float start = startTime_;
    startTime_ = 0;
    paused_ = false;
    voice_ = m.StartVoice(clip, this, false, 1, start);
}

void AudioSource::Pause() {
    AudioModule* m = module();
    if (!m) return;
    paused_ = true;
    m->PauseVoice(voice_);
    for (auto& v : oneShots_) m->PauseVoice(v);
}

void AudioSource::UnPause() {
    AudioModule* m = module();
    if (!m || !paused_) return;
    paused_ = false;
    m->ResumeVoice(voice_);
    for (auto& v : oneShots_) m->ResumeVoice(v);
}

void AudioSource::Stop() {
    paused_ = false;
    startTime_ = 0;
    AudioModule* m = module();
    if (!m) return;
    m->StopVoice(voice_);
    voice_ = {};
    for (auto& v : oneShots_) m->StopVoice(v);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    PruneOneShots();
    VoiceId id = runtime().Module<AudioModule>().StartVoice(oneShot, this, true, volumeScale, 0);
    if (id.valid()) oneShots_.push_back(id);
}

void AudioSource::PlayOneShotNamed(std::string clipToPlay) {
    auto c = runtime().Module<AudioModule>().LoadClip(clipToPlay);
    if (!c) {
        runtime().log().Warning("AudioSource on " + name() + ": no sound clip named \"" + clipToPlay + "\"");
        return;
    }
    PlayOneShot(c, 1);
}

void AudioSource::PruneOneShots() {
    AudioModule* m = module();
    if (!m) return;
    // Paused one-shots stay listed, so that UnPause and Stop still reach them.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [m](VoiceId v) { return m->GetVoiceState(v) == VoiceState::Stopped; }),
                    oneShots_.end());
}

bool AudioSource::isPlaying() const {
    AudioModule* m = module();
    if (!m) return false;
    if (m->GetVoiceState(voice_) == VoiceState::Playing) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [m](VoiceId v) { return m->GetVoiceState(v) == VoiceState::Playing; });
}

bool AudioSource::isPaused() const {
    AudioModule* m = module();
    // Pause sets paused_ even with no voice to pause, so the clip's voice must confirm it;
    // one-shots don't count.
    return m && paused_ && m->GetVoiceState(voice_) == VoiceState::Paused;
}

float AudioSource::time() const {
    AudioModule* m = module();
    if (m && m->GetVoiceState(voice_) != VoiceState::Stopped) return static_cast<float>(m->VoiceTime(voice_));
    return startTime_;
}

void AudioSource::SetTime(float seconds) {
    AudioModule* m = module();
    if (m && m->GetVoiceState(voice_) != VoiceState::Stopped) {
        m->SetVoiceTime(voice_, seconds);
        return;
    }
    // The clip is loaded here for its length: 12 seconds into a 10 second clip becomes 10, and
    // without a clip the start is 0.
    ResolveClip();
    float length = clip ? clip->length() : 0.f;
    startTime_ = std::clamp(seconds, 0.f, length);
}

void AudioSource::OnEnable() {
    if (playOnAwake && (clip || !clipName.empty())) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    // Gives the string's memory to the world's kept names, which SetClip draws on through
    // SpareName.
    world().KeepName(std::move(clipName));
}
