// The game's OpenAL: the part of it the sound module uses, rendered by the game itself like
// OpenAL Soft's loopback device, on every build (OpenAL Soft 1.19 keeps 256 voices of ~30 KB
// whatever the game asks for, an eighth of the game's memory; and in the browser its OpenAL plays
// in real time only, so a headless run could not advance by the game clock). Sources play 16-bit
// mono or stereo buffers, one set on the source or a queue of them played end to end, with gain,
// pitch (linear interpolation, 12-bit fixed-point position), looping and sample offsets (into the
// whole queue, as OpenAL has them); a gain change ramps linearly over the render call that
// follows it, a source's first render takes its gain at once. A mono source sounds in the centre
// at the level OpenAL Soft gives it in stereo (0.5957 a side), stereo ones keep their channels.
// Rendering allocates nothing: a source's queue is looked at in place.
#include "platform/audio/LoopbackMixer.h"

// The extensions' prototypes (OpenAL Soft's headers keep them behind this).
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kFractionBits = 12;
constexpr uint64_t kFractionOne = 1u << kFractionBits;
constexpr float kCentre = 0.595662f;
constexpr size_t kKeptQueue = 16;  // a mono voice on each side, as OpenAL Soft's stereo mix has it

struct Buffer {
    std::vector<int16_t> data;
    int channels = 1;
    int frequency = 48000;
    size_t frames = 0;
};

struct Source {
    std::vector<ALuint> queue;  // one buffer for a static source
    bool streaming = false;     // buffers queued rather than set
    float gain = 1, pitch = 1;
    bool looping = false;
    ALint state = AL_INITIAL;
    uint64_t position = 0;      // sample frames << kFractionBits
    ALint pendingOffset = -1;   // set while stopped: where the next play starts
    bool mixed = false;         // rendered since it last started
    float mixedGain = 0;        // the gain the last render ended on
    // The queue's buffers and where each starts, refilled at each render (kept, not made anew).
    std::vector<const Buffer*> played;
    std::vector<size_t> starts;
};

}  // namespace

struct ALCdevice_struct {
    int frequency = 48000;
    std::map<ALuint, Buffer> buffers;
    ALuint nextBuffer = 1;
    std::vector<ALCcontext*> contexts;
};

struct ALCcontext_struct {
    ALCdevice* device = nullptr;
    std::map<ALuint, Source> sources;
    ALuint nextSource = 1;
    float listenerGain = 1;
    ALenum error = AL_NO_ERROR;
};

namespace {

ALCcontext* current = nullptr;

void Fail(ALenum e) {
    if (current && current->error == AL_NO_ERROR) current->error = e;
}

Source* FindSource(ALuint id) {
    if (!current) return nullptr;
    auto it = current->sources.find(id);
    if (it == current->sources.end()) {
        Fail(AL_INVALID_NAME);
        return nullptr;
    }
    return &it->second;
}

const Buffer* FindBuffer(ALuint id) {
    if (!current || !id) return nullptr;
    auto it = current->device->buffers.find(id);
    return it == current->device->buffers.end() ? nullptr : &it->second;
}

// A source's buffers end to end, in the source's own kept lists.
struct Queue {
    const std::vector<const Buffer*>& buffers;
    const std::vector<size_t>& starts;
    size_t frames = 0;

    explicit Queue(Source& s) : buffers(s.played), starts(s.starts) {
        s.played.clear();
        s.starts.clear();
        for (ALuint id : s.queue) {
            const Buffer* b = FindBuffer(id);
            if (!b) continue;
            s.played.push_back(b);
            s.starts.push_back(frames);
            frames += b->frames;
        }
    }
    float Sample(size_t frame, int channel) const {
        size_t i = buffers.size() == 1 ? 0 : static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), frame) - starts.begin()) - 1;
        const Buffer& b = *buffers[i];
        return static_cast<float>(b.data[(frame - starts[i]) * static_cast<size_t>(b.channels) + static_cast<size_t>(channel)]) /
               32768.f;
    }
};

// Buffers of a queue wholly played.
ALint Played(Source& s) {
    if (!s.streaming || s.looping || s.state == AL_INITIAL) return 0;
    if (s.state == AL_STOPPED) return static_cast<ALint>(s.queue.size());
    Queue q(s);
    auto frame = static_cast<size_t>(s.position >> kFractionBits);
    ALint n = 0;
    for (size_t i = 0; i < q.buffers.size() && q.starts[i] + q.buffers[i]->frames <= frame; ++i) ++n;
    return n;
}

void Play(Source& s) {
    if (s.state == AL_PAUSED) {
        s.state = AL_PLAYING;
        return;
    }
    s.position = s.pendingOffset > 0 ? static_cast<uint64_t>(s.pendingOffset) << kFractionBits : 0;
    s.pendingOffset = -1;
    s.mixed = false;
    s.state = AL_PLAYING;
}

// Adds n frames of one source into out (interleaved stereo).
// How a source's render goes: the step through its frames, its gain from and to.
struct Pass {
    uint64_t increment = 0, end = 0;
    float from = 0, target = 0;
};

// Starts a render of a source (false when it has nothing to play: it stops).
bool Begin(const ALCdevice& device, float listenerGain, Source& s, const Queue& q, Pass& p) {
    if (q.frames == 0) {
        s.state = AL_STOPPED;
        return false;
    }
    const Buffer* b = q.buffers.front();
    double step = static_cast<double>(s.pitch) * b->frequency / device.frequency;
    p.increment = static_cast<uint64_t>(std::clamp(std::llround(step * kFractionOne), 1LL, 255LL << kFractionBits));
    p.target = s.gain * listenerGain;
    p.from = s.mixed ? s.mixedGain : p.target;
    s.mixed = true;
    s.mixedGain = p.target;
    p.end = static_cast<uint64_t>(q.frames) << kFractionBits;
    if (s.position >= p.end) s.position = s.looping ? s.position % p.end : p.end;
    return true;
}

// Ends a render: a source past its last frame has stopped.
void End(Source& s, const Pass& p) {
    if (s.position >= p.end) {
        s.state = AL_STOPPED;
        s.position = 0;
    }
}

// Moves a source on by n frames exactly as Mix does, mixing nothing.
void SkipSource(const ALCdevice& device, float listenerGain, Source& s, size_t n) {
    const Queue q(s);
    Pass p;
    if (!Begin(device, listenerGain, s, q, p)) return;
    if (s.position < p.end && n > 0) {
        // Mix's steps in one: a looping source wraps at each end, another stops at its end.
        const uint64_t moved = s.position + p.increment * n;
        s.position = s.looping ? moved % p.end : std::min(moved, p.end);
    }
    End(s, p);
}

void Mix(const ALCdevice& device, float listenerGain, Source& s, float* out, size_t n) {
    const Queue q(s);
    Pass p;
    if (!Begin(device, listenerGain, s, q, p)) return;
    const uint64_t end = p.end, increment = p.increment;
    const float from = p.from, target = p.target;
    const int channels = q.buffers.front()->channels;
    for (size_t i = 0; i < n && s.position < end; ++i) {
        size_t frame = static_cast<size_t>(s.position >> kFractionBits);
        float t = static_cast<float>(s.position & (kFractionOne - 1)) / static_cast<float>(kFractionOne);
        size_t next = frame + 1 < q.frames ? frame + 1 : (s.looping ? 0 : frame);
        float g = from + (target - from) * static_cast<float>(i + 1) / static_cast<float>(n);
        if (channels == 2) {
            for (int c = 0; c < 2; ++c) {
                float a = q.Sample(frame, c), z = q.Sample(next, c);
                out[i * 2 + static_cast<size_t>(c)] += (a + (z - a) * t) * g;
            }
        } else {
            float a = q.Sample(frame, 0), z = q.Sample(next, 0);
            float v = (a + (z - a) * t) * g * kCentre;
            out[i * 2] += v;
            out[i * 2 + 1] += v;
        }
        s.position += increment;
        // The source stops in the render that plays its last sample, as OpenAL Soft's does.
        if (s.position >= end) {
            if (!s.looping) break;
            s.position %= end;
        }
    }
    End(s, p);
}

// Every playing source of every context of the device, by render or by skip.
template <typename Each>
void EachPlaying(ALCdevice* device, Each each) {
    ALCcontext* was = current;
    for (ALCcontext* context : device->contexts) {
        current = context;
        for (auto& [id, s] : context->sources)
            if (s.state == AL_PLAYING) each(*context, s);
    }
    current = was;
}

}  // namespace

extern "C" {

ALCdevice* alcLoopbackOpenDeviceSOFT(const ALCchar*) { return new ALCdevice; }

ALCboolean alcIsRenderFormatSupportedSOFT(ALCdevice* device, ALCsizei freq, ALCenum channels, ALCenum type) {
    return device && freq > 0 && channels == ALC_STEREO_SOFT && type == ALC_FLOAT_SOFT ? ALC_TRUE : ALC_FALSE;
}

ALCcontext* alcCreateContext(ALCdevice* device, const ALCint* attrs) {
    if (!device) return nullptr;
    for (const ALCint* a = attrs; a && a[0]; a += 2)
        if (a[0] == ALC_FREQUENCY && a[1] > 0) device->frequency = a[1];
    auto* context = new ALCcontext;
    context->device = device;
    device->contexts.push_back(context);
    return context;
}

ALCboolean alcMakeContextCurrent(ALCcontext* context) {
    current = context;
    return ALC_TRUE;
}

ALCcontext* alcGetCurrentContext() { return current; }

void alcDestroyContext(ALCcontext* context) {
    if (!context) return;
    auto& list = context->device->contexts;
    list.erase(std::remove(list.begin(), list.end(), context), list.end());
    if (current == context) current = nullptr;
    delete context;
}

ALCboolean alcCloseDevice(ALCdevice* device) {
    if (!device || !device->contexts.empty()) return ALC_FALSE;
    delete device;
    return ALC_TRUE;
}

void alcRenderSamplesSOFT(ALCdevice* device, ALCvoid* buffer, ALCsizei samples) {
    if (!device || !buffer || samples <= 0) return;
    auto* out = static_cast<float*>(buffer);
    auto n = static_cast<size_t>(samples);
    std::fill(out, out + n * 2, 0.f);
    EachPlaying(device, [&](ALCcontext& context, Source& s) { Mix(*device, context.listenerGain, s, out, n); });
}

ALenum alGetError() {
    if (!current) return AL_INVALID_OPERATION;
    ALenum e = current->error;
    current->error = AL_NO_ERROR;
    return e;
}

void alDistanceModel(ALenum) {}

void alListenerf(ALenum param, ALfloat value) {
    if (!current) return;
    if (param == AL_GAIN && value >= 0) current->listenerGain = value;
}

void alGenSources(ALsizei n, ALuint* ids) {
    if (!current) return;
    for (ALsizei i = 0; i < n; ++i) {
        ids[i] = current->nextSource++;
        Source& s = current->sources[ids[i]];
        s = Source{};
        // Room for a stream's queue, so that neither queueing nor renders need more.
        s.queue.reserve(kKeptQueue);
        s.played.reserve(kKeptQueue);
        s.starts.reserve(kKeptQueue);
    }
}

void alDeleteSources(ALsizei n, const ALuint* ids) {
    if (!current) return;
    for (ALsizei i = 0; i < n; ++i) current->sources.erase(ids[i]);
}

void alGenBuffers(ALsizei n, ALuint* ids) {
    if (!current) return;
    for (ALsizei i = 0; i < n; ++i) {
        ids[i] = current->device->nextBuffer++;
        current->device->buffers[ids[i]] = Buffer{};
    }
}

void alDeleteBuffers(ALsizei n, const ALuint* ids) {
    if (!current) return;
    for (ALsizei i = 0; i < n; ++i) current->device->buffers.erase(ids[i]);
}

void alBufferData(ALuint id, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency) {
    if (!current) return;
    auto it = current->device->buffers.find(id);
    if (it == current->device->buffers.end()) return Fail(AL_INVALID_NAME);
    int channels = format == AL_FORMAT_STEREO16 ? 2 : format == AL_FORMAT_MONO16 ? 1 : 0;
    if (!channels || size < 0 || frequency <= 0) return Fail(AL_INVALID_VALUE);
    Buffer& b = it->second;
    b.channels = channels;
    b.frequency = frequency;
    b.data.resize(static_cast<size_t>(size) / sizeof(int16_t));
    if (size > 0) std::memcpy(b.data.data(), data, b.data.size() * sizeof(int16_t));
    b.frames = b.data.size() / static_cast<size_t>(channels);
}

void alSourcef(ALuint id, ALenum param, ALfloat value) {
    Source* s = FindSource(id);
    if (!s) return;
    if (param == AL_GAIN) s->gain = std::max(0.f, value);
    else if (param == AL_PITCH) s->pitch = std::max(0.f, value);
}

void alSource3f(ALuint id, ALenum, ALfloat, ALfloat, ALfloat) { FindSource(id); }

void alSourcei(ALuint id, ALenum param, ALint value) {
    Source* s = FindSource(id);
    if (!s) return;
    switch (param) {
        case AL_BUFFER:
            s->queue.clear();
            if (value) s->queue.push_back(static_cast<ALuint>(value));
            s->streaming = false;
            s->state = AL_INITIAL;
            s->position = 0;
            s->pendingOffset = -1;
            break;
        case AL_LOOPING: s->looping = value != AL_FALSE; break;
        case AL_SAMPLE_OFFSET:
            if (value < 0) return Fail(AL_INVALID_VALUE);
            if (s->state == AL_PLAYING || s->state == AL_PAUSED) s->position = static_cast<uint64_t>(value) << kFractionBits;
            else s->pendingOffset = value;
            break;
        default: break;  // relative positions, direct channels: the mix is 2D and keeps stereo as it is
    }
}

void alGetSourcei(ALuint id, ALenum param, ALint* value) {
    Source* s = FindSource(id);
    if (!s || !value) return;
    if (param == AL_SOURCE_STATE) *value = s->state;
    else if (param == AL_SAMPLE_OFFSET)
        *value = s->state == AL_PLAYING || s->state == AL_PAUSED ? static_cast<ALint>(s->position >> kFractionBits) : 0;
    else if (param == AL_BUFFER) *value = s->queue.empty() || s->streaming ? 0 : static_cast<ALint>(s->queue.front());
    else if (param == AL_BUFFERS_PROCESSED) *value = Played(*s);
    else if (param == AL_LOOPING) *value = s->looping ? AL_TRUE : AL_FALSE;
}

void alSourcedSOFT(ALuint id, ALenum param, ALdouble value) {
    Source* s = FindSource(id);
    if (!s || param != AL_SAMPLE_OFFSET) return;
    if (value < 0) return Fail(AL_INVALID_VALUE);
    if (s->state == AL_PLAYING || s->state == AL_PAUSED) s->position = static_cast<uint64_t>(value * kFractionOne);
    else s->pendingOffset = static_cast<ALint>(value);
}

void alGetSourcedSOFT(ALuint id, ALenum param, ALdouble* value) {
    Source* s = FindSource(id);
    if (!s || !value || param != AL_SAMPLE_OFFSET) return;
    *value = s->state == AL_PLAYING || s->state == AL_PAUSED ? static_cast<double>(s->position) / kFractionOne : 0;
}

void alSourceQueueBuffers(ALuint id, ALsizei n, const ALuint* buffers) {
    Source* s = FindSource(id);
    if (!s) return;
    if (!s->streaming) s->queue.clear();
    s->streaming = true;
    for (ALsizei i = 0; i < n; ++i) s->queue.push_back(buffers[i]);
}

void alSourceUnqueueBuffers(ALuint id, ALsizei n, ALuint* buffers) {
    Source* s = FindSource(id);
    if (!s) return;
    if (n > Played(*s)) return Fail(AL_INVALID_VALUE);
    for (ALsizei i = 0; i < n; ++i) {
        const Buffer* b = FindBuffer(s->queue.front());
        // The position stays where it is in what remains.
        if (b && s->state != AL_STOPPED) s->position -= static_cast<uint64_t>(b->frames) << kFractionBits;
        buffers[i] = s->queue.front();
        s->queue.erase(s->queue.begin());
    }
}

void alSourcePlay(ALuint id) {
    if (Source* s = FindSource(id)) Play(*s);
}

void alSourcePause(ALuint id) {
    if (Source* s = FindSource(id); s && s->state == AL_PLAYING) s->state = AL_PAUSED;
}

void alSourceStop(ALuint id) {
    if (Source* s = FindSource(id)) {
        s->state = AL_STOPPED;
        s->position = 0;
        s->pendingOffset = -1;
    }
}

}  // extern "C"

void LoopbackMixer::Skip(ALCdevice* device, size_t frames) {
    if (!device || frames == 0) return;
    EachPlaying(device, [&](ALCcontext& context, Source& s) { SkipSource(*device, context.listenerGain, s, frames); });
}
