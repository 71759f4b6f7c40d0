/*
 * Plays sounds by name and keeps three tables from name to source: scene, persistent and archive
 * sounds. A play loads the clip, finds or makes a source, and Configure sets it up and starts it;
 * scene and archive sounds that do not loop get a clean-up timed by the clip's length. Delayed
 * releases run as sequences of the tool manager and end in ReleaseNow, which destroys the source
 * and drops its entry. Volume steps and the mute are saved through GameData. Sources are held by
 * Ref, so one destroyed elsewhere reads as empty and must be tested before use.
 */
#include "framework/MgrAudio.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "framework/App.h"
#include "framework/AppStatics.h"
#include "framework/GameData.h"
#include "framework/MgrBundle.h"
#include "framework/MgrPrefab.h"
#include "framework/MgrTool.h"
#include "framework/MutedSign.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioModule.h"
#include "platform/scene/AsyncSceneLoader.h"

TOYCLAW_REGISTER(MgrAudio);

namespace {
// DestroySound tells this manager's own sound objects from a caller's by this prefix, so each
// holder's name has to begin with it.
const std::string kPrefix = "Audio:";

// The name of the object that holds a sound, built in a kept name's memory.
std::string HolderName(World& world, const std::string& sound) {
    std::string name = world.SpareName(kPrefix.size() + sound.size());
    name.append(kPrefix).append(sound);
    return name;
}

// A sound's name for a release to hold, in a kept name's memory (given back when it is done).
std::string NameCopy(World& world, const std::string& sound) {
    std::string name = world.SpareName(sound.size());
    name.assign(sound);
    return name;
}

void Missing(const std::string& name) { App::LogWarning("There is no this audio clip : " + name); }

const char* KeyOf(SoundKind kind) {
    return kind == SoundKind::Music ? GameData::kMusicVolumeKey : GameData::kEffectsVolumeKey;
}
// The slot in steps_; Awake fills the same two slots by number.
int IndexOf(SoundKind kind) { return kind == SoundKind::Music ? 1 : 0; }
}  // namespace

void MgrAudio::Describe(Description<MgrAudio>& d) { d.Uses(AssetKind::Sprite, MutedSign::kSprite); }

// Only the start of the name counts: "bgm_a" is music, while "a_bgm" and an empty name are
// effects.
SoundKind MgrAudio::KindOf(const std::string& clip) {
    for (const char* prefix : {"bgm", "amb_", "abm_", "windand"})
        if (clip.rfind(prefix, 0) == 0) return SoundKind::Music;
    return SoundKind::Effects;
}

float MgrAudio::LevelOfStep(int step) {
    // Roughly even steps to the ear: each about 8 dB under the next.
    constexpr float kLevels[] = {0, 0.16f, 0.4f, 1};
    // One level for each step, with 0 included: changing kVolumeSteps stops the build until the
    // table matches.
    static_assert(std::size(kLevels) == GameData::kVolumeSteps + 1);
    return kLevels[std::clamp(step, 0, GameData::kVolumeSteps)];
}

void MgrAudio::Awake() {
    steps_[0] = GameData::GetVolumeStep(KeyOf(SoundKind::Effects));
    steps_[1] = GameData::GetVolumeStep(KeyOf(SoundKind::Music));
    // savedMuted_ is the mute as last read from or written to the save. FollowMute compares
    // against it, so applying the stored mute here does not cause another write.
    savedMuted_ = GameData::IsSoundMuted();
    // The module is made only when something needs it: here, a mute to apply.
    if (savedMuted_) runtime().Module<AudioModule>().SetMuted(true);
    ShowMuted(savedMuted_);
}

void MgrAudio::OnEnable() {
    // Sources a scene brings with it get their kind's level as the scene arrives.
    Ref<MgrAudio> self(this);
    // The listener holds a Ref rather than this, so a scene event that arrives after the manager
    // is destroyed does nothing.
    sceneListener_ = runtime().Module<AsyncSceneLoader>().AddSceneLoadedListener([self](const std::string&) {
        if (self) self->ApplyLevels();
    });
}

void MgrAudio::OnDisable() {
    if (sceneListener_) runtime().Module<AsyncSceneLoader>().RemoveSceneLoadedListener(sceneListener_);
    // Zero means no listener, so disabling twice does not remove it twice.
    sceneListener_ = 0;
}

void MgrAudio::Update() { FollowMute(); }

// Runs every frame so that a mute changed directly on the audio module is saved and shown too.
// While nothing changes it returns before touching the store.
void MgrAudio::FollowMute() {
    bool muted = IsMuted();
    if (muted == savedMuted_) return;
    savedMuted_ = muted;
    GameData::SetSoundMuted(muted);
    ShowMuted(muted);
}

// Clamped before it is kept, so steps_ and the save hold the same value; sources that already
// exist take the new level at once.
void MgrAudio::SetVolumeStep(SoundKind kind, int step) {
    step = std::clamp(step, 0, GameData::kVolumeSteps);
    steps_[IndexOf(kind)] = step;
    GameData::SetVolumeStep(KeyOf(kind), step);
    ApplyLevels();
}

int MgrAudio::VolumeStep(SoundKind kind) const { return steps_[IndexOf(kind)]; }

// The module is changed first because FollowMute reads the mute back from it; saving and the sign
// stay in that one place.
void MgrAudio::SetMuted(bool muted) {
    runtime().Module<AudioModule>().SetMuted(muted);
    FollowMute();
}

bool MgrAudio::IsMuted() const {
    // The module may not exist yet. The saved value then answers, so FollowMute sees no change.
    const AudioModule* module = runtime().FindModule<AudioModule>();
    return module ? module->muted() : savedMuted_;
}

// Sets only kindVolume. The volume passed to a play call is a separate field, so changing a step
// does not lose it.
void MgrAudio::ApplyLevel(AudioSource& source) const {
    source.kindVolume = LevelOfStep(steps_[IndexOf(KindOf(source.clipName))]);
}

void MgrAudio::ApplyLevels() {
    for (AudioSource* source : runtime().world().FindObjectsOfType<AudioSource>(true)) ApplyLevel(*source);
}

void MgrAudio::ShowMuted(bool muted) {
    if (muted) MutedSign::Show(runtime());
    else MutedSign::Hide(runtime());
}

Transform* MgrAudio::AudioRoot() {
    auto& s = Runtime::Current().Statics<AppStatics>();
    if (!s.audioRoot) s.audioRoot = &Runtime::Current().world().CreateObject("Audio Root")->transform();
    return s.audioRoot.get();
}

AudioSource* MgrAudio::Lookup(const Table& table, const std::string& name) {
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

// A name already in the table has its source replaced in place. Otherwise a node parked by Forget
// is filled and inserted, which saves allocating one for each new play. The three tables share one
// node type, so a node taken from one can serve another.
void MgrAudio::Remember(Table& table, const std::string& name, AudioSource* source) {
    if (auto it = table.find(name); it != table.end()) {
        it->second = source;
        return;
    }
    if (spare_.empty()) {
        table.emplace(name, source);
        return;
    }
    Table::node_type node = std::move(spare_.back());
    spare_.pop_back();
    node.key() = name;
    node.mapped() = source;
    table.insert(std::move(node));
}

// Takes the entry out and parks its node for Remember. The Ref is cleared so that a parked node
// points at no source. The iterator must be valid on entry and cannot be used afterwards.
void MgrAudio::Forget(Table& table, Table::iterator entry) {
    Table::node_type node = table.extract(entry);
    node.mapped() = {};
    spare_.push_back(std::move(node));
}

std::shared_ptr<AudioClip> MgrAudio::LoadClip(const std::string& name) {
    if (name.empty()) return nullptr;
    return runtime().Module<AudioModule>().LoadClip(name);
}

void MgrAudio::Configure(AudioSource& source, std::shared_ptr<AudioClip> clip, bool loop, float volume, float pitch) {
    source.playOnAwake = false;
    source.SetClip(std::move(clip));
    // ApplyLevel picks the kind from the source's clipName, so it comes after SetClip; on a reused
    // source the earlier clip's kind would otherwise decide.
    ApplyLevel(source);
    source.loop = loop;
    source.volume = volume;
    source.pitch = pitch;
    source.Play();
}

// Keeps one source for each name in the given table. A name whose source still exists gets that
// source back, started again if it has stopped, and the loop, volume and pitch passed in are then
// not applied. Returns null when the clip cannot be loaded.
AudioSource* MgrAudio::KeyedPlay(Table& table, const std::string& name, bool loop, float volume, float pitch,
                                 bool persistent) {
    if (auto it = table.find(name); it != table.end()) {
        // A destroyed source is forgotten and the play starts afresh.
        if (AudioSource* s = it->second.get()) {
            if (!s->isPlaying()) s->Play();
            return s;
        }
        Forget(table, it);
    }
    auto clip = LoadClip(name);
    if (!clip) {
        Missing(name);
        return nullptr;
    }
    World& world = runtime().world();
    GameObject* go = world.CreateObject(HolderName(world, name), persistent ? nullptr : AudioRoot());
    if (persistent) world.DontDestroyOnLoad(go);
    auto* source = go->AddComponent<AudioSource>();
    Remember(table, name, source);
    // Read before the call below, since moving the clip into Configure leaves this pointer empty.
    float length = clip->length();
    Configure(*source, std::move(clip), loop, volume, pitch);
    if (!loop) {
        if (persistent) {
            // Looks only in the scene and archive tables: the persistent entry stays for a replay.
            ReleaseSound(name, length, false);
        } else {
            // Tied to this object: if it is destroyed before the clip's length has passed, the
            // release does nothing, and a newer sound under the same name plays on.
            App::Tool()->StartSequence(ReleaseLater(Ref<MgrAudio>(this), Ref<GameObject>(go), NameCopy(world, name), length, false));
        }
    }
    return source;
}

AudioSource* MgrAudio::PlaySound(const std::string& name, bool loop, float volume, float pitch) {
    return KeyedPlay(scene_, name, loop, volume, pitch, false);
}

AudioSource* MgrAudio::PlayPersistent(const std::string& name, bool loop, float volume, float pitch) {
    return KeyedPlay(persistent_, name, loop, volume, pitch, true);
}

// Enters no table, so the same name can overlap itself and the lookups by name do not find it. The
// object is destroyed after the clip's length.
AudioSource* MgrAudio::PlayOneShot(const std::string& name, float volume, float pitch) {
    auto clip = LoadClip(name);
    if (!clip) {
        Missing(name);
        return nullptr;
    }
    GameObject* go = runtime().world().CreateObject(HolderName(runtime().world(), name), AudioRoot());
    auto* source = go->AddComponent<AudioSource>();
    float length = clip->length();
    Configure(*source, std::move(clip), false, volume, pitch);
    runtime().world().Destroy(go, length);
    return source;
}

AudioSource* MgrAudio::PlayRandom(const std::vector<std::string>& names, bool loop) {
    if (names.empty()) return nullptr;
    const std::string& name = names[static_cast<size_t>(runtime().random().Range(0, static_cast<int>(names.size())))];
    // A loop goes through the scene table, so asking twice does not layer it; a single play gets a
    // source of its own each time.
    return loop ? PlaySound(name, true, 1, 1) : PlayOneShot(name, 1, 1);
}

AudioSource* MgrAudio::PlaySoundOn(GameObject* object, const std::string& name, bool loop, float volume, float pitch) {
    if (!object) return nullptr;
    auto clip = LoadClip(name);
    if (!clip) {
        Missing(name);
        return nullptr;
    }
    auto* source = object->GetComponent<AudioSource>();
    // An object has its AudioSource reused, so a second sound played on it takes the place of the
    // first.
    if (!source) source = object->AddComponent<AudioSource>();
    // Lookup also returns null for an entry whose source is destroyed, and Remember then
    // overwrites that entry. A living source keeps the name.
    if (!Lookup(scene_, name)) Remember(scene_, name, source);
    float length = clip->length();
    Configure(*source, std::move(clip), loop, volume, pitch);
    if (!loop) ReleaseSound(name, length, false);
    return source;
}

void MgrAudio::ReleaseSound(const std::string& name, float delay, bool persistent) {
    // The name is passed as a string of its own because the sequence outlives this call, and a
    // reference to the caller's string could dangle.
    App::Tool()->StartSequence(ReleaseLater(Ref<MgrAudio>(this), {}, NameCopy(runtime().world(), name), delay, persistent));
}

// As the tool manager's DelayCall waits, with the values in the sequence's frame (whose memory
// is reused) rather than in a call object on the heap. With an object, the release waits for a
// frame more, once the object is still there; without one, it goes now.
Sequence MgrAudio::ReleaseLater(Ref<MgrAudio> self, Ref<GameObject> object, std::string name, float delay,
                                bool persistent) {
    // Noted before the wait, because afterwards an empty Ref could mean either that no object was
    // given or that the given one is gone. Only the first may release by name alone; in the second
    // nothing is released.
    bool forObject = static_cast<bool>(object);
    if (delay > 0) co_await Seconds(delay);
    else co_await NextFrame();
    // The manager may have been destroyed during the wait.
    if (!self) co_return;
    if (!forObject) self->ReleaseNow(name, persistent);
    else if (object) self->ReleaseSound(name, 0, persistent);
    if (self) self->runtime().world().KeepName(std::move(name));
}

// Without persistent, both the scene and the archive tables are searched; unknown names are
// ignored. In each case DestroySound comes before Forget, which clears the Ref the source is read
// from.
void MgrAudio::ReleaseNow(const std::string& name, bool persistent) {
    if (persistent) {
        if (auto it = persistent_.find(name); it != persistent_.end()) {
            DestroySound(it->second.get());
            Forget(persistent_, it);
        }
        return;
    }
    if (auto it = scene_.find(name); it != scene_.end()) {
        DestroySound(it->second.get());
        Forget(scene_, it);
    }
    if (auto it = archived_.find(name); it != archived_.end()) {
        DestroySound(it->second.get());
        Forget(archived_, it);
        App::Template()->UnloadUnusedAssets();
    }
}

void MgrAudio::DestroySound(AudioSource* source) {
    if (!source) return;
    // Our own sound objects go whole; on a caller's object only the source goes.
    if (source->gameObject().name().rfind(kPrefix, 0) == 0) runtime().world().Destroy(&source->gameObject());
    else runtime().world().Destroy(source);
}

// A loop that is already playing is left alone, and the callback is not called for it. Otherwise
// the work goes on in OnArchivedClip when the clip arrives; the lambda copies the name and the
// callback, since the caller's may be gone by then.
void MgrAudio::PlayArchived(const std::string& name, SourceCallback callback, bool loop, float volume) {
    if (loop) {
        AudioSource* s = Lookup(archived_, name);
        if (s && s->isPlaying()) return;
    }
    Ref<MgrAudio> self(this);
    App::Bundle()->LoadClipFromArchive(
        MgrBundle::ArchiveNameOf(name), name,
        [self, name, callback, loop, volume](std::shared_ptr<AudioClip> clip) {
            if (self) self->OnArchivedClip(name, std::move(clip), callback, loop, volume);
        },
        false);
}

void MgrAudio::OnArchivedClip(const std::string& name, std::shared_ptr<AudioClip> clip, SourceCallback callback,
                              bool loop, float volume) {
    AudioSource* source = nullptr;
    // Drops an entry whose source is destroyed, so the branch below can use the source without
    // testing it.
    if (auto it = archived_.find(name); it != archived_.end() && !it->second) Forget(archived_, it);
    if (auto it = archived_.find(name); it != archived_.end()) {
        // The name may have been entered while this clip was loading, for example by a second
        // request. The existing source is used and the new clip is let go.
        source = it->second.get();
        if (!source->isPlaying()) source->Play();
    } else {
        if (!clip) {
            Missing(name);
            // A missing clip ends here with a warning, without calling back.
            return;
        }
        GameObject* go = runtime().world().CreateObject(HolderName(runtime().world(), name), AudioRoot());
        source = go->AddComponent<AudioSource>();
        Remember(archived_, name, source);
        float length = clip->length();
        Configure(*source, std::move(clip), loop, volume, source->pitch);
        if (!loop) EndArchivedAfter(go, name, length);
    }
    if (callback) callback(source);
}

// Acts only if both the manager and this object are still there when the time is up. The object is
// destroyed first; the release with delay 0 waits for the next frame in ReleaseLater and then
// drops the table entry.
void MgrAudio::EndArchivedAfter(GameObject* object, const std::string& name, float seconds) {
    Ref<GameObject> target(object);
    Ref<MgrAudio> self(this);
    App::Tool()->DelayCall(seconds, [self, target, name] {
        if (!self || !target) return;
        App::Template()->DestroyObject(target.get(), 0);
        self->ReleaseSound(name, 0, false);
    });
}

void MgrAudio::PlayArchivedOneShot(const std::string& name, SourceCallback callback, float volume) {
    Ref<MgrAudio> self(this);
    App::Bundle()->LoadClipFromArchive(
        MgrBundle::ArchiveNameOf(name), name,
        [self, name, callback, volume](std::shared_ptr<AudioClip> clip) {
            // The manager can go while the archive loads, and the lines below create objects
            // through it.
            if (!self) return;
            if (!clip) {
                Missing(name);
                return;
            }
            GameObject* go = self->runtime().world().CreateObject(HolderName(self->runtime().world(), name), AudioRoot());
            auto* source = go->AddComponent<AudioSource>();
            float length = clip->length();
            self->Configure(*source, std::move(clip), false, volume, source->pitch);
            self->EndArchivedAfter(go, name, length);
            if (callback) callback(source);
        },
        false);
}

void MgrAudio::PlayArchivedRandom(const std::vector<std::string>& names, SourceCallback callback) {
    if (names.empty()) return;
    const std::string& name = names[static_cast<size_t>(runtime().random().Range(0, static_cast<int>(names.size())))];
    // Played as a loop, so no end is scheduled for it.
    PlayArchived(name, std::move(callback), true, 1);
}

AudioSource* MgrAudio::PauseSound(const std::string& name) {
    AudioSource* s = Lookup(scene_, name);
    if (s) s->Pause();
    return s;
}

// Entries stay in their tables, so a later play of the name starts the same source again.
void MgrAudio::StopSound(const std::string& name) {
    for (Table* t : {&scene_, &persistent_, &archived_})
        if (AudioSource* s = Lookup(*t, name)) s->Stop();
}

bool MgrAudio::IsSoundPlaying(const std::string& name) const {
    for (const Table* t : {&scene_, &persistent_, &archived_})
        if (auto it = t->find(name); it != t->end()) return it->second && it->second->isPlaying();
    return false;
}

int MgrAudio::DestroySceneSounds() {
    World& world = runtime().world();
    std::unordered_set<const AudioSource*> gone;
    for (AudioSource* source : world.FindObjectsOfType<AudioSource>(true)) {
        // Sounds on objects kept across loads, such as those from PlayPersistent, play on and are
        // not counted.
        if (world.SceneOf(source->gameObject()) == "DontDestroyOnLoad") continue;
        source->Stop();  // silent from this frame's mix on, not only once it is destroyed
        DestroySound(source);
        gone.insert(source);
    }
    // The entries would read empty after the frame anyway; until then they must not answer.
    for (Table* t : {&scene_, &archived_})
        std::erase_if(*t, [&gone](const auto& entry) { return !entry.second || gone.count(entry.second.get()); });
    return static_cast<int>(gone.size());
}

// Only forgets the names: no source is stopped or destroyed, and the persistent table is left as
// it is.
void MgrAudio::ClearSoundTables() {
    scene_.clear();
    archived_.clear();
}
