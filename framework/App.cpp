#include "framework/App.h"

#include "framework/AppStatics.h"
#include "framework/MgrAudio.h"
#include "framework/MgrBundle.h"
#include "framework/MgrData.h"
#include "framework/MgrLevel.h"
#include "framework/MgrPrefab.h"
#include "framework/MgrResource.h"
#include "framework/MgrScene.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/assets/Content.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneLoader.h"

TOYCLAW_REGISTER(App);

namespace {

// A manager on the root or one of its active children, else a new child named after it.
template <class T>
T* FindOrCreateManager(const char* typeName, GameObject& parent) {
    if (auto* t = parent.GetComponent<T>()) return t;
    for (Transform* c : parent.transform().children())
        if (c->gameObject().activeInHierarchy())
            if (auto* t = c->gameObject().GetComponent<T>()) return t;
    GameObject* go = parent.world().CreateObject(typeName, &parent.transform());
    return go->AddComponent<T>();
}

// A packaging fault: without its template the root is built here with the defaults and the
// log left on, so the fault is seen and the game (or a test without content) goes on.
GameObject* BareRoot(Runtime& rt, const std::string& why) {
    rt.log().Error("App: the built-in template \"App\" " + why + "; starting a bare root");
    World& world = rt.world();
    world.BeginCreation();
    GameObject* go = world.CreateObject("App");
    world.CreateObject("MgrData", &go->transform())->AddComponent<MgrData>();
    go->AddComponent<App>()->_Debug = true;
    world.EndCreation();
    return go;
}

}  // namespace

AppStatics& App::Statics() { return Runtime::Current().Statics<AppStatics>(); }

App* App::Instance() {
    AppStatics& s = Statics();
    if (App* root = s.root.get()) return root;
    if (s.creatingRoot) return nullptr;  // asked for by the template's own objects
    Runtime& rt = Runtime::Current();
    auto t = rt.loader().LoadTemplate("/App");
    s.creatingRoot = true;
    GameObject* go = t ? rt.Instantiate(*t) : nullptr;
    if (!go) {
        bool there = t || rt.content().Exists(Content::ResourcePath("App.json"));
        go = BareRoot(rt, there ? "is broken" : "is missing");
    } else if (!go->GetComponent<App>()) {
        rt.log().Error("App: the built-in template \"App\" has no App behaviour; adding a bare one");
        go->AddComponent<App>()->_Debug = true;
    }
    // An inactive root would never wake its managers.
    if (!go->activeSelf()) {
        rt.log().Error("App: the built-in template \"App\" is inactive; activating it");
        go->SetActive(true);
    }
    s.creatingRoot = false;
    go->SetName("App");
    if (!s.root) s.root = go->GetComponent<App>();
    return s.root.get();
}

bool App::EnsureRoot() { return Instance() != nullptr; }

template <class T>
T* App::Manager(Ref<T> AppStatics::*slot, const char* name) {
    AppStatics& s = Statics();
    if (T* m = (s.*slot).get()) return m;
    App* root = Instance();
    if (T* m = (s.*slot).get()) return m;
    // A broken template left the root without it (or it is asked for while the root is
    // being made): a bare one serves, so no caller ever calls through null.
    Runtime& rt = Runtime::Current();
    rt.log().Error(std::string("App: the root has no ") + name + "; starting a bare one");
    GameObject* go = rt.world().CreateObject(name, root ? &root->transform() : nullptr);
    if (!root) rt.world().DontDestroyOnLoad(go);
    T* m = go->AddComponent<T>();
    s.*slot = m;
    return m;
}

MgrData* App::Data() { return Manager(&AppStatics::data, "MgrData"); }
MgrTool* App::Tool() { return Manager(&AppStatics::tool, "MgrTool"); }
MgrResource* App::Resource() { return Manager(&AppStatics::resource, "MgrResource"); }
MgrBundle* App::Bundle() { return Manager(&AppStatics::bundle, "MgrBundle"); }
MgrAudio* App::Audio() { return Manager(&AppStatics::audio, "MgrAudio"); }
MgrPrefab* App::Template() { return Manager(&AppStatics::prefab, "MgrPrefab"); }
MgrLevel* App::Level() { return Manager(&AppStatics::level, "MgrLevel"); }

MgrScene* App::Scene() {
    AppStatics& s = Statics();
    if (MgrScene* current = s.scene.get()) return current;
    GameObject* go = Runtime::Current().world().CreateObject("MgrScene");
    MgrScene* scene = go->AddComponent<MgrScene>();
    // Inside a creation batch its Awake comes later; register now so a second call finds it.
    if (s.scene.get() != scene) RegisterScene(scene);
    return scene;
}

void App::RegisterScene(MgrScene* controller) {
    if (!controller) {
        LogError("MgrScene Error!");
        return;
    }
    EnsureRoot();
    Statics().scene = controller;
}

bool App::FirstRun() { return Statics().firstRun; }

AssetSource App::AssetType() {
    App* root = Instance();
    return root ? root->_AssetType : AssetSource::Resource;
}

void App::Log(const std::string& message) { Runtime::Current().log().Info(message); }
void App::LogWarning(const std::string& message) { Runtime::Current().log().Warning(message); }
void App::LogError(const std::string& message) { Runtime::Current().log().Error(message); }

void App::Awake() {
    AppStatics& s = Statics();
    if (!s.root) s.root = this;
    // A second App placed in a scene leaves the first one in charge.
    if (s.root.get() != this) return;
    Runtime& rt = runtime();
    rt.world().DontDestroyOnLoad(&gameObject());
    rt.log().SetEnabled(_Debug || rt.settings().forceDebugLog);

    // The managers first: the gesture input's objects may ask for them as they wake. One
    // made bare while the root was being made stays in service.
    GameObject& self = gameObject();
    if (Transform* child = transform().Find("MgrData")) s.data = child->gameObject().GetComponent<MgrData>();
    if (!s.tool) s.tool = FindOrCreateManager<MgrTool>("MgrTool", self);
    if (!s.resource) s.resource = FindOrCreateManager<MgrResource>("MgrResource", self);
    if (!s.bundle) s.bundle = FindOrCreateManager<MgrBundle>("MgrBundle", self);
    if (!s.audio) s.audio = FindOrCreateManager<MgrAudio>("MgrAudio", self);
    if (!s.prefab) s.prefab = FindOrCreateManager<MgrPrefab>("MgrPrefab", self);
    if (!s.level) s.level = FindOrCreateManager<MgrLevel>("MgrLevel", self);

    // The gesture input object serves every scene, like the root itself.
    if (!_GestureInput.empty())
        if (GameObject* input = rt.Instantiate(_GestureInput.name)) rt.world().DontDestroyOnLoad(input);

    if (rt.system().isMobile()) rt.clock().SetTargetFrameRate(60);

    PrefsStore& prefs = rt.prefs();
    if (!prefs.HasKey("FirstRun")) {
        s.firstRun = true;
        prefs.SetString("FirstRun", "false");
    } else {
        s.firstRun = false;
    }
    Log("RELEASE");
}
