#pragma once
// The OpenAL extensions the game's sound module uses: the loopback device (the game renders
// the mix itself), direct channels for stereo clips, sources offset to a fraction of a
// frame (streamed clips) and no effect sends. The library behind them is the game's own
// (platform/audio/LoopbackMixer.cpp); natively OpenAL Soft's headers declare them.
#include <AL/al.h>
#include <AL/alc.h>

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_FLOAT_SOFT 0x1406
#define ALC_HRTF_SOFT 0x1992
#define ALC_OUTPUT_LIMITER_SOFT 0x199A
#define AL_DIRECT_CHANNELS_SOFT 0x1033
#define ALC_MAX_AUXILIARY_SENDS 0x20003

#ifdef __cplusplus
extern "C" {
#endif
ALCdevice* alcLoopbackOpenDeviceSOFT(const ALCchar* deviceName);
ALCboolean alcIsRenderFormatSupportedSOFT(ALCdevice* device, ALCsizei freq, ALCenum channels, ALCenum type);
void alcRenderSamplesSOFT(ALCdevice* device, ALCvoid* buffer, ALCsizei samples);
// A source's offset to a fraction of a frame (streamed clips move and read it exactly).
void alSourcedSOFT(ALuint source, ALenum param, ALdouble value);
void alGetSourcedSOFT(ALuint source, ALenum param, ALdouble* value);
#ifdef __cplusplus
}
#endif
