#pragma once
// Sounds by clip name. Keyed sounds keep one source per name (asking again while it plays
// does not restart it); one-shots get a fresh object each; persistent sounds survive scene
// loads. The manager's sound objects are named "Audio:" + clip and sit under "Audio Root".
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class AudioClip;

class MgrAudio : public Behaviour {
public:
    static void Describe(Description<MgrAudio>& d) {}

    using SourceCallback = std::function<void(AudioSource*)>;

    AudioSource* PlaySound(const std::string& name, bool loop, float volume, float pitch);
    AudioSource* PlaySound(const std::string& name, float volume = 1) { return PlaySound(name, false, volume, 1); }
    AudioSource* PlayOneShot(const std::string& name, float volume = 1, float pitch = 1);
    AudioSource* PlayRandom(const std::vector<std::string>& names, bool loop);
    AudioSource* PlaySoundOn(GameObject* object, const std::string& name, bool loop, float volume, float pitch);
    AudioSource* PlaySoundOn(GameObject* object, const std::string& name, float volume = 1) {
        return PlaySoundOn(object, name, false, volume, 1);
    }
    AudioSource* PlayPersistent(const std::string& name, bool loop, float volume = 1, float pitch = 1);
    // After delay seconds (0: next frame), the name's sources in the persistent table, or in
    // the scene and archive tables, are destroyed and forgotten.
    void ReleaseSound(const std::string& name, float delay, bool persistent);

    // Clips from their archives ("Audio:" names, under Audio Root); callbacks get the source.
    void PlayArchived(const std::string& name, SourceCallback callback, bool loop, float volume);
    void PlayArchived(const std::string& name, bool loop, float volume) { PlayArchived(name, {}, loop, volume); }
    void PlayArchived(const std::string& name, float volume = 1) { PlayArchived(name, {}, false, volume); }
    void PlayArchivedOneShot(const std::string& name, SourceCallback callback, float volume = 1);
    void PlayArchivedRandom(const std::vector<std::string>& names, SourceCallback callback);

    AudioSource* PauseSound(const std::string& name);
    void StopSound(const std::string& name);
    bool IsSoundPlaying(const std::string& name) const;
    // Forgets the scene and archive tables (destroying nothing); the scene loader calls it.
    void ClearSoundTables();
    // Silences the loaded scene: every sound source outside the objects kept across loads
    // stops now and goes at the end of the frame (our "Audio:" objects whole, a source on
    // another object alone, as releases do); the scene and archive tables forget them.
    // Persistent sounds play on. Returns how many sources went.
    int DestroySceneSounds();

    // The shared parent "Audio Root", made when missing.
    static Transform* AudioRoot();

    // For tests and tools: the source a table holds for a name (null when none).
    AudioSource* SceneSource(const std::string& name) const { return Lookup(scene_, name); }
    AudioSource* PersistentSource(const std::string& name) const { return Lookup(persistent_, name); }
    AudioSource* ArchivedSource(const std::string& name) const { return Lookup(archived_, name); }

private:
    using Table = std::unordered_map<std::string, Ref<AudioSource>>;
    static AudioSource* Lookup(const Table& table, const std::string& name);
    std::shared_ptr<AudioClip> LoadClip(const std::string& name);
    AudioSource* KeyedPlay(Table& table, const std::string& name, bool loop, float volume, float pitch, bool persistent);
    static void Configure(AudioSource& source, std::shared_ptr<AudioClip> clip, bool loop, float volume, float pitch);
    void ReleaseNow(const std::string& name, bool persistent);
    void DestroySound(AudioSource* source);
    void OnArchivedClip(const std::string& name, std::shared_ptr<AudioClip> clip, SourceCallback callback, bool loop,
                        float volume);
    void EndArchivedAfter(GameObject* object, const std::string& name, float seconds);

    Table scene_, archived_, persistent_;
};
