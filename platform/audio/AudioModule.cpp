#include "platform/audio/AudioModule.h"

#include <SDL.h>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>

#include "platform/Runtime.h"
#include "platform/objects/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/LoopbackMixer.h"

struct AudioModule::Voice {
    ALuint source = 0;
    uint32_t generation = 0;
    bool used = false;
    bool paused = false;  // for its source; it may still be fading into the pause
    bool oneShot = false;
    bool hasOwner = false;
    bool tail = false;   // stopped for its source, fading out before it is freed
    bool mixed = false;  // rendered at least once since it started or resumed
    float volumeScale = 1;
    float level = 1;  // the fade's gain, times the owner's
    float levelTarget = 1;
    int fadeLeft = 0;       // sample frames until level reaches levelTarget
    ALint pauseOffset = 0;  // where a paused voice goes on from
    std::shared_ptr<AudioClip> clip;
    Ref<AudioSource> owner;
    VoiceParams applied;
    // A streamed clip: its decoding, the pieces of it queued on the source (oldest first) and
    // the voice's buffers not queued now.
    struct Piece {
        ALuint buffer = 0;
        size_t start = 0, frames = 0;  // clip frames
    };
    std::shared_ptr<AudioStream> stream;
    std::vector<Piece> pieces;
    std::vector<ALuint> spare;
    size_t surelyAhead = 0;  // frames queued ahead of the source at least (0 after a move)
    bool warnedDamaged = false;
};

struct AudioModule::BufferEntry {
    std::weak_ptr<AudioClip> clip;
    ALuint buffer = 0;
};

namespace {
ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

// The window keeps this many frames' worth of sound queued ahead of the device.
constexpr double kQueueLowFrames = 1.0, kQueueTargetFrames = 2.5, kQueueHighFrames = 6.0;

// A streamed clip is queued on its source in pieces of this many frames.
constexpr size_t kPieceFrames = 8192, kFirstPieceFrames = 1024;
// OpenAL Soft reads this many frames either side of what it resamples, and steps at most this
// fast through a clip.
constexpr size_t kResamplerPadding = 24;
constexpr double kHighestStep = 255;
}  // namespace

AudioModule::AudioModule(Runtime& runtime) : runtime_(runtime), voices_(kMaxVoices) {
    constructFrame_ = runtime_.clock().frameCount();
    constructRealTime_ = runtime_.clock().realTime();
    constructDt_ = runtime_.clock().unscaledDeltaTime();

    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) {
        runtime_.log().Error("Audio: OpenAL loopback device did not open; the game runs without sound");
        return;
    }
    // The game plays no effects: without auxiliary sends each of the mixer's voices is smaller
    // (OpenAL Soft 1.19 makes 256 of them however few sources are asked for). Any of the game's
    // voices may be stereo, so all may be of either kind.
    ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                      ALC_FREQUENCY, kRate, ALC_HRTF_SOFT, ALC_FALSE,
                      // The limiter would bend levels the game set; clips are baked below full scale.
                      ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, ALC_MONO_SOURCES, kMaxVoices, ALC_STEREO_SOURCES,
                      kMaxVoices, ALC_MAX_AUXILIARY_SENDS, 0, 0};
    if (!alcIsRenderFormatSupportedSOFT(device, kRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        runtime_.log().Error("Audio: OpenAL cannot render 48 kHz stereo floats; the game runs without sound");
        alcCloseDevice(device);
        return;
    }
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context) {
        runtime_.log().Error("Audio: OpenAL context did not open; the game runs without sound");
        alcCloseDevice(device);
        return;
    }
    device_ = device;
    context_ = context;
    Bind();
    alDistanceModel(AL_NONE);  // 2D: no distance, no panning
    for (auto& v : voices_) {
        alGenSources(1, &v.source);
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0, 0, 0);
    }
    if (alGetError() != AL_NO_ERROR) runtime_.log().Warning("Audio: OpenAL reported an error while making voices");

    if (!runtime_.settings().headless) OpenDevice();
}

AudioModule::~AudioModule() {
    StopRecording();
    if (sdlDevice_) SDL_CloseAudioDevice(sdlDevice_);
    if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (!context_) return;
    Bind();
    for (auto& v : voices_) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
        for (auto& piece : v.pieces) v.spare.push_back(piece.buffer);
        if (!v.spare.empty()) alDeleteBuffers(static_cast<ALsizei>(v.spare.size()), v.spare.data());
    }
    for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
    alcCloseDevice(Dev(device_));
}

bool AudioModule::Bind() const {
    if (!context_) return false;
    // Several runtimes (tests) may each hold a context; the current one is process-wide.
    if (alcGetCurrentContext() != Ctx(context_)) alcMakeContextCurrent(Ctx(context_));
    return true;
}

void AudioModule::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        runtime_.log().Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); playing muted");
        return;
    }
    sdlAudioInit_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 512;
    want.callback = nullptr;  // queued
    sdlDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!sdlDevice_) {
        runtime_.log().Warning(std::string("Audio: the sound device did not open (") + SDL_GetError() +
                               "); playing muted");
        return;
    }
    SDL_PauseAudioDevice(sdlDevice_, paused_ ? 1 : 0);
    FollowListeners();
}

void AudioModule::FollowListeners() { heard_->store(sdlDevice_ != 0 || wav_.isOpen() || !taps_.empty()); }

// ---- clips ----

namespace {

std::shared_ptr<AudioClip> ReadOgg(const std::string& name, const std::string& file) {
    return AudioClip::FromOgg(name, MappedFile::Open(file));
}

}  // namespace

void AudioModule::PrefetchClip(const std::string& name) { ReadAhead(name, true); }

void AudioModule::ReadAhead(const std::string& name, bool keepLong) {
#ifndef __EMSCRIPTEN__
    if (name.empty() || clips_.count(name)) return;
    if (auto it = prefetching_.find(name); it != prefetching_.end()) {
        it->second.keepLong = it->second.keepLong || keepLong;
        return;
    }
    std::string relative = Content::ResourcePath("Audios/" + name + ".ogg");
    if (!runtime_.content().Exists(relative)) return;  // LoadClip answers for it
    // The worker only decodes: the result is the same whenever it finishes.
    auto read = std::make_shared<std::packaged_task<std::shared_ptr<AudioClip>()>>(
        [name, path = runtime_.content().PathOf(relative)] { return ReadOgg(name, path); });
    prefetching_[name] = {read->get_future(), keepLong};
    streamWorker_.Do([read] { (*read)(); });
#else
    (void)name;
    (void)keepLong;
#endif
}

void AudioModule::PrefetchSceneClips() {
#ifndef __EMSCRIPTEN__
    for (GameObject* object : runtime_.world().AllObjects()) {
        if (!object->activeInHierarchy()) continue;  // a claw of another theme: read when it plays
        for (const auto& component : object->components()) {
            for (const TypeInfo* type = component->typeInfo(); type; type = type->base()) {
                for (const UsedName& use : type->uses)
                    if (use.kind == AssetKind::Clip) ReadAhead(use.name, false);
                for (const FieldInfo& field : type->fields) {
                    if (field.asset != AssetKind::Clip) continue;
                    void* value = field.address(*component);
                    if (field.type->kind == FieldKind::String) {
                        ReadAhead(*static_cast<const std::string*>(value), false);
                    } else if (field.type->kind == FieldKind::Array && field.type->element->kind == FieldKind::String) {
                        for (size_t i = 0, n = field.type->arraySize(value); i < n; ++i)
                            ReadAhead(*static_cast<const std::string*>(field.type->arrayAt(value, i)), false);
                    }
                }
            }
        }
    }
#endif
}

void AudioModule::FinishReadingAhead() { TakeReadClips(true); }

void AudioModule::TakeReadClips(bool wait) {
    for (auto it = prefetching_.begin(); it != prefetching_.end();) {
        if (!wait && it->second.clip.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        std::shared_ptr<AudioClip> clip = it->second.clip.get();
        // An unreadable file is read again, and reported, when it is asked for; a bed read
        // for a scene keeps nothing until it plays.
        if (clip && (it->second.keepLong || !clip->streamed())) {
            clips_[it->first] = clip;
            fileClips_.insert(it->first);
            if (!clip->streamed() && Bind()) BufferFor(clip);
        }
        it = prefetching_.erase(it);
    }
}

std::shared_ptr<AudioClip> AudioModule::LoadClip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (name.empty()) return nullptr;
    std::string relative = Content::ResourcePath("Audios/" + name + ".ogg");
    std::shared_ptr<AudioClip> clip;
    if (auto it = prefetching_.find(name); it != prefetching_.end()) {
        clip = it->second.clip.get();
        prefetching_.erase(it);
    } else {
        if (!runtime_.content().Exists(relative)) return nullptr;
        clip = ReadOgg(name, runtime_.content().PathOf(relative));
    }
    if (!clip) {
        runtime_.log().Error("Audio: " + relative + " is not a readable OGG Vorbis file");
        return nullptr;
    }
    clips_[name] = clip;
    fileClips_.insert(name);
    return clip;
}

std::shared_ptr<AudioClip> AudioModule::LoadClipFromBytes(const std::string& name, const uint8_t* bytes, size_t size) {
    auto clip = AudioClip::FromOgg(name, bytes, size);
    if (!clip) {
        runtime_.log().Error("Audio: the bytes of clip \"" + name + "\" are not readable OGG Vorbis");
        return nullptr;
    }
    clips_[name] = clip;
    fileClips_.erase(name);
    return clip;
}

void AudioModule::AddClip(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    fileClips_.erase(clip->name());
    clips_[clip->name()] = std::move(clip);
}

void AudioModule::ForgetClip(const std::string& name) {
    clips_.erase(name);
    fileClips_.erase(name);
    prefetching_.erase(name);  // what a worker still reads is dropped
}

void AudioModule::ForgetUnusedClips() {
    for (auto it = clips_.begin(); it != clips_.end();) {
        // Only clips LoadClip can read again, and only those nothing plays or holds.
        if (fileClips_.count(it->first) && it->second.use_count() == 1) {
            fileClips_.erase(it->first);
            it = clips_.erase(it);
        } else {
            ++it;
        }
    }
    if (Bind()) DeleteUnheldBuffers();
}

void AudioModule::DeleteUnheldBuffers() {
    for (auto i = buffers_.begin(); i != buffers_.end();) {
        if (i->second.clip.expired()) {
            alDeleteBuffers(1, &i->second.buffer);
            i = buffers_.erase(i);
        } else {
            ++i;
        }
    }
}

unsigned AudioModule::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
        if (it->second.clip.lock() == clip) return it->second.buffer;
        // A dead clip's address was reused.
        alDeleteBuffers(1, &it->second.buffer);
        buffers_.erase(it);
    }
    // Buffers of clips nobody holds any more (no voice plays them: voices hold their clip).
    DeleteUnheldBuffers();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // A clip another mixer took already let go of its samples: decoded again for this one.
    std::vector<int16_t> decoded;
    const std::vector<int16_t>& samples = clip->holdsSamples() ? clip->data() : (decoded = clip->Decode());
    alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 clip->frequency());
    if (samples.empty() || alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        runtime_.log().Error("Audio: clip \"" + clip->name() + "\" could not be handed to the mixer");
        return 0;
    }
    buffers_[clip.get()] = {clip, buffer};
    // The mixer holds the samples now: one copy in memory is enough.
    clip->LetGoOfSamples();
    return buffer;
}

// ---- voices ----

AudioModule::Voice* AudioModule::Find(VoiceId id) {
    if (id.index < 0 || id.index >= kMaxVoices) return nullptr;
    Voice& v = voices_[static_cast<size_t>(id.index)];
    return v.used && v.generation == id.generation ? &v : nullptr;
}

const AudioModule::Voice* AudioModule::Find(VoiceId id) const { return const_cast<AudioModule*>(this)->Find(id); }

VoiceId AudioModule::StartVoice(const std::shared_ptr<AudioClip>& clip, AudioSource* owner, bool oneShot,
                                float volumeScale, double startSeconds) {
    if (!clip || !Bind()) return {};
    if (clip->samples() == 0) return {};
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.used; });
    if (free == voices_.end()) {
        // A tail is cut short rather than refusing a sound the game asked for.
        free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.tail; });
        if (free != voices_.end()) FreeVoice(*free);
    }
    if (free == voices_.end()) {
        if (!warnedFull_) runtime_.log().Warning("Audio: all 64 voices are playing; \"" + clip->name() + "\" is not played");
        warnedFull_ = true;
        return {};
    }
    ALuint buffer = clip->streamed() ? 0 : BufferFor(clip);
    if (!buffer && !clip->streamed()) return {};
    Voice& v = *free;
    v.used = true;
    v.paused = false;
    v.oneShot = oneShot;
    v.clip = clip;
    v.owner = Ref<AudioSource>(owner);
    v.hasOwner = owner != nullptr;
    v.volumeScale = volumeScale;
    v.applied = owner ? owner->VoiceParamsFor(oneShot, volumeScale) : VoiceParams{volumeScale, 1, false};
    // Stereo clips keep their left and right as they are.
    alSourcei(v.source, AL_DIRECT_CHANNELS_SOFT, clip->channels() == 2 ? AL_TRUE : AL_FALSE);
    ALint offset = 0;
    if (startSeconds > 0)
        offset = static_cast<ALint>(
            std::min<double>(startSeconds * clip->frequency(), static_cast<double>(clip->samples() - 1)));
    float first = 0;
    if (clip->streamed()) {
        v.stream = std::make_shared<AudioStream>(clip, static_cast<size_t>(offset), heard_);
        ++streamVoices_;
        // OpenAL fades a source in over its first render when it starts anywhere but at its
        // start: a frame queued ahead of the first piece and skipped keeps that so.
        if (offset > 0) QueuePiece(v, 0, 1, true);
        // A short first piece: the frame that starts the clip decodes little, the worker the rest.
        QueuePiece(v, static_cast<size_t>(offset), std::min(kFirstPieceFrames, clip->samples() - static_cast<size_t>(offset)));
        for (int c = 0; c < clip->channels(); ++c)
            first = std::max(first, std::fabs(static_cast<float>(streamScratch_[static_cast<size_t>(c)]) / 32768.f));
    } else {
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
        first = clip->PeakAt(static_cast<size_t>(offset));
    }
    // Starting on a loud sample would jump from silence: ramp in. A clip that begins from
    // silence keeps its attack as it was made.
    bool rampIn = first * v.applied.gain > kLoudStart;
    v.tail = false;
    v.mixed = false;
    v.level = rampIn ? 0.f : 1.f;
    v.levelTarget = 1;
    v.fadeLeft = rampIn ? kFadeInFrames : 0;
    alSourcef(v.source, AL_GAIN, v.applied.gain * v.level);
    alSourcef(v.source, AL_PITCH, v.applied.pitch);
    // A stream loops by queueing the clip's start after its end.
    alSourcei(v.source, AL_LOOPING, v.applied.loop && !v.stream ? AL_TRUE : AL_FALSE);
    if (offset > 0) alSourcei(v.source, AL_SAMPLE_OFFSET, v.stream ? 1 : offset);
    alSourcePlay(v.source);
    return {static_cast<int>(free - voices_.begin()), v.generation};
}

void AudioModule::FreeVoice(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    for (auto& piece : v.pieces) v.spare.push_back(piece.buffer);
    v.pieces.clear();
    v.surelyAhead = 0;
    if (v.stream) --streamVoices_;
    v.stream.reset();
    v.warnedDamaged = false;
    v.used = false;
    v.paused = false;
    v.tail = false;
    v.fadeLeft = 0;
    v.level = v.levelTarget = 1;
    v.clip.reset();
    v.owner.reset();
    ++v.generation;
    warnedFull_ = false;
}

void AudioModule::FadeTo(Voice& v, float level, int frames) {
    v.levelTarget = level;
    v.fadeLeft = v.level == level ? 0 : frames;
}

void AudioModule::Release(Voice& v) {
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    // Nothing heard yet, or held paused at silence: nothing to fade.
    if (state != AL_PLAYING || !v.mixed || (v.paused && v.fadeLeft == 0)) {
        FreeVoice(v);
        return;
    }
    // From here on no source sees this voice: its id goes stale and its owner lets go.
    v.tail = true;
    v.paused = false;
    v.hasOwner = false;
    v.owner.reset();
    ++v.generation;
    if (!(v.levelTarget == 0 && v.fadeLeft > 0)) FadeTo(v, 0, kFadeOutFrames);  // else already fading to 0
    if (v.fadeLeft == 0) FreeVoice(v);                                         // silent already
}

void AudioModule::StopVoice(VoiceId id) {
    if (Voice* v = Find(id); v && Bind()) Release(*v);
}

void AudioModule::PauseVoice(VoiceId id) {
    Voice* v = Find(id);
    if (!v || v->paused || !Bind()) return;
    v->paused = true;
    v->pauseOffset = Offset(*v);
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING && v->mixed) {
        FadeTo(*v, 0, kFadeOutFrames);  // EndFade holds it once silent
        if (v->fadeLeft > 0) return;
    }
    v->level = 0;
    v->fadeLeft = 0;
    EndFade(*v);
}

void AudioModule::ResumeVoice(VoiceId id) {
    Voice* v = Find(id);
    if (!v || !v->paused || !Bind()) return;
    v->paused = false;
    if (v->fadeLeft > 0) {
        // Still fading into the pause: turn back up from where it is.
        FadeTo(*v, 1, kFadeInFrames);
        return;
    }
    v->mixed = false;
    v->level = 0;
    alSourcef(v->source, AL_GAIN, 0.f);
    FadeTo(*v, 1, kFadeInFrames);
    alSourcePlay(v->source);
}

void AudioModule::EndFade(Voice& v) {
    if (v.tail) {
        FreeVoice(v);
    } else if (v.paused) {
        // Silent now: hold it, back where it was paused, so the pause keeps the position.
        alSourcePause(v.source);
        SetOffset(v, v.pauseOffset);
        alSourcef(v.source, AL_GAIN, 0.f);
    }
}

VoiceState AudioModule::GetVoiceState(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v || !Bind()) return VoiceState::Stopped;
    if (v->paused) return VoiceState::Paused;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoiceState::Playing;
    if (state == AL_PAUSED) return VoiceState::Paused;
    return VoiceState::Stopped;
}

double AudioModule::VoiceTime(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v || !Bind()) return 0;
    ALint offset = v->paused ? v->pauseOffset : Offset(*v);
    return static_cast<double>(offset) / v->clip->frequency();
}

void AudioModule::SetVoiceTime(VoiceId id, double seconds) {
    Voice* v = Find(id);
    if (!v || !Bind()) return;
    double maxOffset = static_cast<double>(v->clip->samples() - 1);
    auto offset = static_cast<ALint>(std::clamp(seconds * v->clip->frequency(), 0.0, maxOffset));
    if (v->paused) {
        v->pauseOffset = offset;
        if (v->fadeLeft > 0) return;  // EndFade moves it there once silent
    }
    SetOffset(*v, offset);
}

// ---- streamed clips ----

ALint AudioModule::Offset(const Voice& v) const {
    ALint offset = 0;
    alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
    if (!v.stream) return offset;
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) return 0;
    // Into the queue, pieces already played included: find the piece it is in.
    auto left = static_cast<size_t>(offset);
    for (const auto& piece : v.pieces) {
        if (left < piece.frames) return static_cast<ALint>(piece.start + left);
        left -= piece.frames;
    }
    return 0;
}

void AudioModule::SetOffset(Voice& v, ALint offset, double fraction) {
    if (!v.stream) {
        alSourcei(v.source, AL_SAMPLE_OFFSET, offset);
        return;
    }
    // Queue the clip from there and move the source to it: what was queued counts as played,
    // and the source goes on as a static one does when its offset is set.
    ReclaimPlayed(v);
    size_t queued = 0;
    for (const auto& piece : v.pieces) queued += piece.frames;
    auto start = static_cast<size_t>(offset);
    v.surelyAhead = 0;
    v.stream->Seek(start);
    QueuePiece(v, start, std::min(kPieceFrames, v.clip->samples() - start));
    if (fraction == 0) alSourcei(v.source, AL_SAMPLE_OFFSET, static_cast<ALint>(queued));
    else alSourcedSOFT(v.source, AL_SAMPLE_OFFSET, static_cast<double>(queued) + fraction);
}

void AudioModule::QueuePiece(Voice& v, size_t start, size_t frames, bool silent) {
    const size_t channels = static_cast<size_t>(v.clip->channels());
    streamScratch_.resize(frames * channels);
    if (silent) std::fill(streamScratch_.begin(), streamScratch_.end(), int16_t{0});
    else v.stream->Read(streamScratch_.data(), frames);
    ALuint buffer = 0;
    if (v.spare.empty()) {
        alGenBuffers(1, &buffer);
    } else {
        buffer = v.spare.back();
        v.spare.pop_back();
    }
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, streamScratch_.data(),
                 static_cast<ALsizei>(streamScratch_.size() * sizeof(int16_t)), v.clip->frequency());
    alSourceQueueBuffers(v.source, 1, &buffer);
    v.pieces.push_back({buffer, start, frames});
    // Unheard, a stream's silence costs its reads nothing: no worker to wake for it.
    if (!silent && heard_->load() && v.stream->wantsFill()) streamWorker_.Ask(v.stream);
}

void AudioModule::ReclaimPlayed(Voice& v) {
    ALint played = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &played);
    for (ALint i = 0; i < played && !v.pieces.empty(); ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(v.source, 1, &buffer);
        v.spare.push_back(buffer);
        v.pieces.erase(v.pieces.begin());
    }
}

void AudioModule::FeedStream(Voice& v, size_t frames) {
    // What this render moves on at most at the voice's step, and what it reads: that, and the
    // resampler's reach either side.
    double step = std::min(static_cast<double>(v.applied.pitch) * v.clip->frequency() / kRate, kHighestStep);
    auto used = static_cast<size_t>(std::ceil(static_cast<double>(frames) * (step + 1.0 / 4096))) + 1;
    size_t need = used + 2 * kResamplerPadding + 8;
    // Most renders find enough queued without asking OpenAL.
    if (v.surelyAhead >= need) {
        v.surelyAhead -= used;
        return;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) return;  // paused or ended: reads nothing
    ReclaimPlayed(v);
    ALint at = 0;
    alGetSourcei(v.source, AL_SAMPLE_OFFSET, &at);
    size_t ahead = 0;
    for (const auto& piece : v.pieces) ahead += piece.frames;
    ahead -= std::min(ahead, static_cast<size_t>(std::max(at, 0)));
    const size_t length = v.clip->samples();
    while (ahead < need) {
        size_t next = v.pieces.empty() ? v.stream->position() : v.pieces.back().start + v.pieces.back().frames;
        if (next == length) {
            if (!v.applied.loop) break;  // the source ends with the clip
            next = 0;
        }
        size_t n = std::min(kPieceFrames, length - next);
        QueuePiece(v, next, n);
        ahead += n;
    }
    v.surelyAhead = ahead - std::min(ahead, used);
    if (v.stream->damaged() && !v.warnedDamaged) {
        v.warnedDamaged = true;
        runtime_.log().Warning("Audio: clip \"" + v.clip->name() + "\" is damaged; where it cannot be decoded it is silent");
    }
}

// Looping no more: a stream that has queued the clip's start after its end goes on from where
// it is with only the rest of the clip queued, so that it ends as a static source would.
void AudioModule::UnloopStream(Voice& v) {
    ALint at = 0;
    alGetSourcei(v.source, AL_SAMPLE_OFFSET, &at);
    auto left = static_cast<size_t>(std::max(at, 0));
    size_t current = 0;
    while (current < v.pieces.size() && left >= v.pieces[current].frames) left -= v.pieces[current++].frames;
    bool wraps = false;
    for (size_t i = current + 1; i < v.pieces.size(); ++i) wraps = wraps || v.pieces[i].start == 0;
    if (!wraps) return;
    double exact = 0;
    alGetSourcedSOFT(v.source, AL_SAMPLE_OFFSET, &exact);
    SetOffset(v, static_cast<ALint>(v.pieces[current].start + left), exact - std::floor(exact));
}

int AudioModule::activeVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used && !v.tail; }));
}

int AudioModule::tailVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used && v.tail; }));
}

void AudioModule::SyncVoices() {
    for (auto& v : voices_) {
        if (!v.used || !v.hasOwner) continue;
        AudioSource* owner = v.owner.get();
        if (!owner) {
            Release(v);  // the source was destroyed
            continue;
        }
        VoiceParams p = owner->VoiceParamsFor(v.oneShot, v.volumeScale);
        if (p == v.applied) continue;
        if (p.gain != v.applied.gain) alSourcef(v.source, AL_GAIN, p.gain * v.level);
        if (p.pitch != v.applied.pitch) alSourcef(v.source, AL_PITCH, p.pitch);
        if (p.loop != v.applied.loop && !v.stream) alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        if (v.stream && v.applied.loop && !p.loop) UnloopStream(v);
        v.applied = p;
    }
}

void AudioModule::FreeFinishedVoices() {
    for (auto& v : voices_) {
        if (!v.used || v.paused) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) FreeVoice(v);
    }
}

// ---- the mix ----

void AudioModule::SetMuted(bool muted) {
    muted_ = muted;
    if (Bind()) alListenerf(AL_GAIN, muted ? 0.f : 1.f);
}

void AudioModule::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (sdlDevice_) {
        SDL_PauseAudioDevice(sdlDevice_, paused ? 1 : 0);
        // What was queued before the pause would play late; start again with a fresh lead.
        if (paused) SDL_ClearQueuedAudio(sdlDevice_);
    }
}

bool AudioModule::StartRecording(const std::string& path) {
    wavFailed_ = false;
    bool ok = wav_.Open(path, kRate, kChannels);
    FollowListeners();
    return ok;
}

bool AudioModule::StopRecording() {
    if (!wav_.isOpen()) return !wavFailed_;
    bool ok = wav_.Close();
    FollowListeners();
    return ok && !wavFailed_;
}

int AudioModule::AddMixTap(MixTap tap) {
    taps_.push_back({nextTap_, std::move(tap)});
    FollowListeners();
    return nextTap_++;
}

void AudioModule::RemoveMixTap(int id) {
    taps_.erase(std::remove_if(taps_.begin(), taps_.end(), [id](auto& t) { return t.first == id; }), taps_.end());
    FollowListeners();
}

void AudioModule::Render(size_t frames) {
    if (frames == 0) return;
    mix_.resize(frames * kChannels);
    bool anyVoice = std::any_of(voices_.begin(), voices_.end(),
                                [](const Voice& v) { return v.used && (!v.paused || v.fadeLeft > 0); });
    if (anyVoice && Bind()) {
        SyncVoices();
        MixSegmented(frames);
        FreeFinishedVoices();
    } else {
        // Nothing plays: silence, without waking the mixer.
        std::fill(mix_.begin(), mix_.end(), 0.f);
        if (Bind()) SyncVoices();
    }
    limiter_.Process(mix_.data(), frames);
    rendered_ += frames;
    Deliver(mix_.data(), frames);
}

void AudioModule::MixSegmented(size_t frames) {
    // OpenAL ramps a gain change linearly over the render call that follows it, so a fade is
    // exact when a call ends where the fade ends. Without fades this is one call.
    size_t done = 0;
    while (done < frames) {
        size_t n = frames - done;
        for (const auto& v : voices_) {
            if (!v.used || v.fadeLeft == 0) continue;
            // A voice's first mix takes its gain without a ramp: one sample at silence first.
            n = std::min(n, v.mixed ? static_cast<size_t>(v.fadeLeft) : size_t{1});
        }
        bool ends[kMaxVoices] = {};
        for (size_t i = 0; i < voices_.size(); ++i) {
            Voice& v = voices_[i];
            if (!v.used || v.fadeLeft == 0) continue;
            auto left = static_cast<size_t>(v.fadeLeft);
            if (!v.mixed) {
                v.fadeLeft = static_cast<int>(left - n);  // the silent first sample, at gain 0 already
                ends[i] = v.fadeLeft == 0;
                continue;
            }
            v.level = n == left ? v.levelTarget
                                : v.level + (v.levelTarget - v.level) * static_cast<float>(n) / static_cast<float>(left);
            v.fadeLeft = static_cast<int>(left - n);
            ends[i] = v.fadeLeft == 0;
            alSourcef(v.source, AL_GAIN, v.applied.gain * v.level);
        }
        if (streamVoices_ > 0)
            for (auto& v : voices_)
                if (v.used && v.stream) FeedStream(v, n);
        float* out = mix_.data() + done * kChannels;
        if (heard_->load()) {
            alcRenderSamplesSOFT(Dev(device_), out, static_cast<ALCsizei>(n));
        } else {
            // Nobody hears it: the sources move on as the render would, and it is silence.
            LoopbackMixer::Skip(Dev(device_), n);
            std::fill(out, out + n * kChannels, 0.f);
        }
        done += n;
        for (size_t i = 0; i < voices_.size(); ++i) {
            Voice& v = voices_[i];
            if (!v.used) continue;
            if (!v.paused || v.fadeLeft > 0 || ends[i]) v.mixed = true;
            if (ends[i]) EndFade(v);
        }
    }
}

void AudioModule::Deliver(const float* samples, size_t frames) {
    if (wav_.isOpen()) wav_.Write(samples, frames);
    for (auto& [id, tap] : taps_) tap(samples, frames);
    if (sdlDevice_) FeedDevice(samples, frames);
}

void AudioModule::FeedDevice(const float* samples, size_t frames) {
    const size_t bytesPerFrame = sizeof(float) * kChannels;
    size_t queued = SDL_GetQueuedAudioSize(sdlDevice_) / bytesPerFrame;
    auto lead = [&](double n) { return static_cast<size_t>(n * static_cast<double>(frames)); };
    // The game's clock and the device's drift apart a little: a nearly dry queue gets some
    // silence ahead, an overfull one skips this frame, so the lead stays at 2-3 frames.
    if (queued < lead(kQueueLowFrames)) {
        std::vector<float> silence((lead(kQueueTargetFrames) - queued) * kChannels, 0.f);
        SDL_QueueAudio(sdlDevice_, silence.data(), static_cast<Uint32>(silence.size() * sizeof(float)));
    } else if (queued > lead(kQueueHighFrames)) {
        return;
    }
    SDL_QueueAudio(sdlDevice_, samples, static_cast<Uint32>(frames * bytesPerFrame));
}

size_t AudioModule::queuedDeviceFrames() const {
    return sdlDevice_ ? SDL_GetQueuedAudioSize(sdlDevice_) / (sizeof(float) * kChannels) : 0;
}

void AudioModule::OnInput() {
    if (runtime_.input().GetKeyDown("M")) SetMuted(!muted_);
}

void AudioModule::OnFrameEnd() {
    // After the scene's creation moments and the scene-loaded listeners (which let go of the
    // old scene's clips).
    if (size_t begun = runtime_.world().scenesBegun(); begun != scenesSeen_) {
        scenesSeen_ = begun;
        PrefetchSceneClips();
    }
    if (!prefetching_.empty()) TakeReadClips(false);
}

void AudioModule::OnAfterRender() {
    const Clock& clock = runtime_.clock();
    if (!started_) {
        started_ = true;
        // Made during this frame (the first Play): the frame's own seconds count too.
        lastRealTime_ = clock.frameCount() == constructFrame_ ? constructRealTime_ - constructDt_ : constructRealTime_;
    }
    double now = clock.realTime();
    double dt = now - lastRealTime_;
    lastRealTime_ = now;
    if (paused_ || dt <= 0) return;
    renderSeconds_ += dt;
    auto target = static_cast<uint64_t>(std::llround(renderSeconds_ * kRate));
    if (target <= clockFrames_) return;
    auto frames = static_cast<size_t>(target - clockFrames_);
    clockFrames_ = target;
    Render(frames);
}
