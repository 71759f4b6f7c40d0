#pragma once
// Sounds by clip name. Keyed sounds keep one source per name (asking again while it plays
// does not restart it); one-shots get a fresh object each; persistent sounds survive scene
// loads. The manager's sound objects are named "Audio:" + clip and sit under "Audio Root".
//
// The grown-ups' settings live here too: one volume for the effects and one for the music
// (KindOf tells them apart by clip name), each off or one of three steps, set on every source
// of the kind, playing or new, over the volume its caller gave; and the mute of the whole mix,
// which is the sound module's (the M key toggles the same state). Both are kept in the save;
// a small sign shows in every scene while the game is muted.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class AudioClip;

enum class SoundKind { Effects, Music };

class MgrAudio : public Behaviour {
public:
    static void Describe(Description<MgrAudio>& d);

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

    // Music and the ambience beds under it: clips named "bgm...", "amb_...", "abm_...",
    // "windand..."; everything else is an effect.
    static SoundKind KindOf(const std::string& clip);
    // A volume step (0 off .. GameData::kVolumeSteps) as a level over the caller's volume.
    static float LevelOfStep(int step);
    // Sets the kind's step (clamped), on every sound of the kind at once, and saves it.
    void SetVolumeStep(SoundKind kind, int step);
    int VolumeStep(SoundKind kind) const;
    // Mutes the whole mix (sources play on silently, so unmuting gives back every level) and
    // saves it; the M key changes the same state.
    void SetMuted(bool muted);
    bool IsMuted() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows the mute (the M key included) into the save and the sign.
    void Update() override;

    // The shared parent "Audio Root", made when missing.
    static Transform* AudioRoot();

    // For tests and tools: the source a table holds for a name (null when none).
    AudioSource* SceneSource(const std::string& name) const { return Lookup(scene_, name); }
    AudioSource* PersistentSource(const std::string& name) const { return Lookup(persistent_, name); }
    AudioSource* ArchivedSource(const std::string& name) const { return Lookup(archived_, name); }

private:
    using Table = std::unordered_map<std::string, Ref<AudioSource>>;
    static AudioSource* Lookup(const Table& table, const std::string& name);
    // Entries come and go with every keyed play: a forgotten entry's node (and its name's
    // room) is kept and filled again by the next one, in whichever table.
    void Remember(Table& table, const std::string& name, AudioSource* source);
    void Forget(Table& table, Table::iterator entry);
    std::shared_ptr<AudioClip> LoadClip(const std::string& name);
    AudioSource* KeyedPlay(Table& table, const std::string& name, bool loop, float volume, float pitch, bool persistent);
    void Configure(AudioSource& source, std::shared_ptr<AudioClip> clip, bool loop, float volume, float pitch);
    void ApplyLevel(AudioSource& source) const;
    void ApplyLevels();
    void ShowMuted(bool muted);
    void FollowMute();
    void ReleaseNow(const std::string& name, bool persistent);
    static Sequence ReleaseLater(Ref<MgrAudio> self, Ref<GameObject> object, std::string name, float delay,
                                 bool persistent);
    void DestroySound(AudioSource* source);
    void OnArchivedClip(const std::string& name, std::shared_ptr<AudioClip> clip, SourceCallback callback, bool loop,
                        float volume);
    void EndArchivedAfter(GameObject* object, const std::string& name, float seconds);

    Table scene_, archived_, persistent_;
    std::vector<Table::node_type> spare_;
    int steps_[2] = {3, 3};  // by SoundKind
    bool savedMuted_ = false;
    int sceneListener_ = 0;
};
