/*
 * Owns one world with its services and drives them all through Frame. The current runtime is a
 * per-thread pointer: construction takes it over, Frame borrows it for the length of the frame,
 * and destruction hands it back. Modules live in two lists, one by age that owns them and one by
 * frame place that decides when they are called. Behaviours that are switched off or destroyed
 * report here, so their pending work is dropped.
 */
#include "platform/Runtime.h"

#include <algorithm>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/scene/SceneLoader.h"

static thread_local Runtime* g_current = nullptr;

Runtime::Runtime(RuntimeSettings settings) : settings_(std::move(settings)), random_(settings_.seed) {
    previous_ = g_current;
    // Set before the parts below are built, so code run by their constructors can already find
    // this runtime through Current.
    g_current = this;
    content_.SetRoot(settings_.contentDir);
    system_.SetScreenSize(settings_.screenWidth, settings_.screenHeight);
    std::string lang = settings_.language.empty() ? SystemInfo::DetectLanguage() : settings_.language;
    // The configured language wins, then the detected one, then "en".
    system_.SetLanguage(lang.empty() ? "en" : lang);
    log_.SetTimeSource([this] { return clock_.time(); });
    prefs_ = std::make_unique<MemoryPrefsStore>();
    loader_ = std::make_unique<SceneLoader>(*this);
    world_ = std::make_unique<World>(*this);
}

Runtime::~Runtime() {
    Runtime* self = this;
    // The runtime being destroyed need not be the current one. It makes itself current so that
    // destroy code sees the right world, and remembers the other to put it back at the end.
    if (g_current != self) {
        previous_ = g_current;
        g_current = self;
    }
    // Objects first (their destroy moments may still use modules), then the modules.
    world_->DestroyAll();
    sequences_.StopEverything();
    // Modules go in the reverse of the order they were made: one that another's constructor
    // asked for was made first, so it outlives its user.
    frameOrder_.clear();
    while (!modules_.empty()) modules_.pop_back();
    // The world was emptied above, but the World and the loader themselves stay until the modules
    // are gone.
    world_.reset();
    loader_.reset();
    g_current = previous_ == this ? nullptr : previous_;
}

// Needs a current runtime on this thread; callers that may run without one use CurrentOrNull.
Runtime& Runtime::Current() { return *g_current; }
Runtime* Runtime::CurrentOrNull() { return g_current; }
void Runtime::MakeCurrent() { g_current = this; }

PrefsStore& Runtime::prefs() { return *prefs_; }
void Runtime::SetPrefs(std::unique_ptr<PrefsStore> store) {
    // A null store is ignored, so prefs() has a store to return.
    if (store) prefs_ = std::move(store);
}

void Runtime::Frame(double dt) {
    Runtime* prev = g_current;
    g_current = this;
    // The step count comes from the clock. With 2 steps, RunStarts runs three times: before each
    // step and once more before Update, so objects made in a step are started before their first
    // Update.
    int steps = clock_.BeginFrame(dt);
    input_.BeginFrame();
    EachModule(&RuntimeModule::OnInput);
    for (int i = 0; i < steps; ++i) {
        clock_.BeginPhysicsStep();
        world_->RunStarts();
        world_->RunFixedUpdate();
        EachModule(&RuntimeModule::OnBeforePhysicsStep);
        EachModule(&RuntimeModule::OnPhysicsStep);
        sequences_.ResumePhysicsStep();
        clock_.EndPhysicsStep();
    }
    world_->RunStarts();
    world_->RunUpdate();
    EachModule(&RuntimeModule::OnBeforeSequences);
    sequences_.ResumeFrame();
    invoker_.Run();
    EachModule(&RuntimeModule::OnFrameTweens);
    world_->RunLateUpdate();
    EachModule(&RuntimeModule::OnRender);
    EachModule(&RuntimeModule::OnAfterRender);
    sequences_.ResumeEndOfFrame();
    // Destroys are applied after rendering and the end-of-frame sequences, so those still run with
    // the objects in place.
    world_->ApplyDestroys(clock_.time());
    EachModule(&RuntimeModule::OnFrameEnd);
    g_current = prev ? prev : this;
}

void Runtime::Adopt(std::unique_ptr<RuntimeModule> module, FramePlace place) {
    // upper_bound puts a module after those of equal place, so equals keep the order they were
    // made in. With places 1, 3, 3, a new 2 goes second and a new 3 goes last.
    auto at = std::upper_bound(frameOrder_.begin(), frameOrder_.end(), place,
                               [](FramePlace p, const FrameSlot& s) { return p < s.place; });
    frameOrder_.insert(at, {place, module.get()});
    // Module has already noted this position as modules_.size() + 1, so exactly one entry must be
    // added here, at the end.
    modules_.push_back(std::move(module));
}

void Runtime::EachModule(void (RuntimeModule::*moment)()) {
    // Goes by index because a called module may insert others and move the vector's storage. From
    // A, C: if A makes B between them, B is called next; if C makes B, C shifts from 1 to 2, k
    // follows it, and B waits for the next moment.
    for (size_t k = 0; k < frameOrder_.size(); ++k) {
        RuntimeModule* m = frameOrder_[k].module;
        (m->*moment)();
        // A module made during the moment is slotted in by its place: it takes part in this
        // moment if its place is still to come. Find where this one went.
        while (frameOrder_[k].module != m) ++k;
    }
}

void Runtime::Advance(double seconds, double fps) {
    double dt = 1.0 / fps;
    // Rounds to the nearest whole frame: 0.5 s at 60 fps gives 30 frames, 0.01 s gives 1 and 0.005
    // s gives none.
    long frames = static_cast<long>(seconds * fps + 0.5);
    for (long i = 0; i < frames; ++i) Frame(dt);
}

// Deactivation stops the sequences only; calls waiting in the invoker are cancelled on
// destruction.
void Runtime::OnBehaviourDeactivated(Behaviour& b) { sequences_.StopAll(&b); }

void Runtime::OnBehaviourDestroyed(Behaviour& b) {
    sequences_.StopAll(&b);
    invoker_.CancelAll(b);
}

void Runtime::NotifySceneUnloading() {
    EachModule(&RuntimeModule::OnSceneUnloading);
}

bool Runtime::LoadScene(const std::string& name, bool additive) { return loader_->LoadScene(name, additive); }

std::shared_ptr<const Template> Runtime::LoadTemplate(const std::string& name) { return loader_->LoadTemplate(name); }

GameObject* Runtime::Instantiate(const Template& t, Transform* parent) { return loader_->Instantiate(t, parent); }

GameObject* Runtime::Instantiate(const std::string& name, Transform* parent) {
    auto t = loader_->LoadTemplate(name);
    // Null when the template could not be loaded. The local shared pointer keeps the template
    // alive while it is instantiated.
    return t ? loader_->Instantiate(*t, parent) : nullptr;
}

GameObject* Runtime::Clone(const GameObject& original, Transform* parent) { return loader_->Clone(original, parent); }

const std::vector<LoadError>& Runtime::lastLoadErrors() const { return loader_->lastErrors(); }

void Runtime::ReportLoadErrors(const std::vector<LoadError>& errors) {
    for (auto& e : errors) log_.Error(e.ToString());
}
