#pragma once
// One whole world: objects, clock, sequences, calls by name, physics, sound, input, store.
// Everything the game keeps "static" lives here too (Statics<T>), so every test starts from
// a fresh world and two runtimes never share state.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/RuntimeModule.h"
#include "platform/assets/Content.h"
#include "platform/core/TypeSlot.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/objects/World.h"
#include "platform/random/Random.h"
#include "platform/system/SystemInfo.h"
#include "platform/time/Clock.h"
#include "platform/time/Invoker.h"
#include "platform/time/SequenceScheduler.h"

class PrefsStore;
class SceneLoader;
class Template;
struct LoadError;

struct RuntimeSettings {
    bool headless = true;
    uint64_t seed = 1;
    std::string contentDir;
    std::string language;  // "" asks the system
    int screenWidth = 1280, screenHeight = 720;
    bool forceDebugLog = false;  // --log: the root logs even when its _Debug is off
};

class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime the game code runs in (the most recently made or made current).
    static Runtime& Current();
    static Runtime* CurrentOrNull();
    void MakeCurrent();

    const RuntimeSettings& settings() const { return settings_; }
    World& world() { return *world_; }
    Clock& clock() { return clock_; }
    SequenceScheduler& sequences() { return sequences_; }
    Invoker& invoker() { return invoker_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    SystemInfo& system() { return system_; }
    Input& input() { return input_; }
    Content& content() { return content_; }
    PrefsStore& prefs();
    void SetPrefs(std::unique_ptr<PrefsStore> store);
    SceneLoader& loader() { return *loader_; }

    // A module of type T, made on first use with T(Runtime&). Modules take part in frames in
    // the order of their T::kFramePlace (see RuntimeModule.h), not in the order they were made.
    template <class T>
    T& Module() {
        static_assert(std::is_same_v<const FramePlace, decltype(T::kFramePlace)>,
                      "a module states its place in the frame: static constexpr FramePlace kFramePlace");
        if (T* found = FindModule<T>()) return *found;
        auto m = std::make_unique<T>(*this);
        T& ref = *m;
        size_t slot = TypeSlot<T>();
        if (slot >= moduleAt_.size()) moduleAt_.resize(slot + 1, 0);
        moduleAt_[slot] = modules_.size() + 1;
        Adopt(std::move(m), T::kFramePlace);
        return ref;
    }
    template <class T>
    T* FindModule() {
        size_t slot = TypeSlot<T>();
        size_t at = slot < moduleAt_.size() ? moduleAt_[slot] : 0;
        return at && at <= modules_.size() ? static_cast<T*>(modules_[at - 1].get()) : nullptr;
    }
    // Per-runtime storage for what the game keeps static (its root, cached lookups).
    template <class T>
    T& Statics() {
        size_t slot = TypeSlot<T>();
        if (slot >= statics_.size()) statics_.resize(slot + 1);
        auto& kept = statics_[slot];
        if (!kept) kept = std::make_shared<T>();
        return *std::static_pointer_cast<T>(kept);
    }

    // One frame of dt real seconds, in the documented order.
    void Frame(double dt);
    // Runs frames of 1/fps until `seconds` of real time have passed.
    void Advance(double seconds, double fps = 60);

    // Scenes and templates from the content folder. Errors are logged and the load goes on
    // where it can; the list of the last load's errors is kept for tests and tools.
    bool LoadScene(const std::string& name, bool additive = false);
    std::shared_ptr<const Template> LoadTemplate(const std::string& name);
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);
    // A copy of a live object with everything below it (described fields are copied;
    // references inside the copied tree point into the copy).
    GameObject* Clone(const GameObject& original, Transform* parent = nullptr);
    const std::vector<LoadError>& lastLoadErrors() const;
    void ReportLoadErrors(const std::vector<LoadError>& errors);

    // Where an object is drawn on screen (pixels, top-left origin), for --dump; set by the game.
    std::function<std::optional<Vec2>(const GameObject&)> screenPosition;

    // Called by the world.
    void OnBehaviourDeactivated(Behaviour& b);
    void OnBehaviourDestroyed(Behaviour& b);
    void NotifySceneUnloading();

private:
    struct FrameSlot {
        FramePlace place;
        RuntimeModule* module;
    };
    void Adopt(std::unique_ptr<RuntimeModule> module, FramePlace place);
    // One moment of every module, in frame order.
    void EachModule(void (RuntimeModule::*moment)());

    RuntimeSettings settings_;
    Clock clock_;
    Log log_;
    Random random_;
    SystemInfo system_;
    Input input_;
    Content content_;
    SequenceScheduler sequences_{clock_};
    Invoker invoker_{clock_};
    std::unique_ptr<PrefsStore> prefs_;
    std::vector<std::unique_ptr<RuntimeModule>> modules_;  // in the order made (and unmade in reverse)
    std::vector<FrameSlot> frameOrder_;                     // sorted by place
    // Found by TypeSlot<T>(), not by a hash of the type's name.
    std::vector<size_t> moduleAt_;  // by type slot: 1 + place in modules_, 0 for none
    std::vector<std::shared_ptr<void>> statics_;  // by type slot
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<World> world_;
    Runtime* previous_ = nullptr;
};

// Shortcuts to the current runtime's clock, for game code.
namespace Time {
inline float deltaTime() { return Runtime::Current().clock().deltaTime(); }
inline double time() { return Runtime::Current().clock().time(); }
inline float timeScale() { return Runtime::Current().clock().timeScale(); }
inline void SetTimeScale(float s) { Runtime::Current().clock().SetTimeScale(s); }
inline float fixedDeltaTime() { return Runtime::Current().clock().fixedDeltaTime(); }
}  // namespace Time
