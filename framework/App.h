#pragma once
// The application root: made on first use from the built-in template "App", kept across
// scene loads, owner of the managers. Every manager is reached through these accessors.
#include <string>

#include "framework/AssetSource.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class MgrData;
class MgrTool;
class MgrResource;
class MgrBundle;
class MgrAudio;
class MgrPrefab;
class MgrLevel;
class MgrScene;
struct AppStatics;

class App : public Behaviour {
public:
    TemplateRef _GestureInput;
    AssetSource _AssetType = AssetSource::Resource;
    int _AppID = 0;
    bool _Debug = false;

    static void Describe(Description<App>& d) {
        d.Field("_GestureInput", &App::_GestureInput);
        d.Field("_AssetType", &App::_AssetType);
        d.Field("_AppID", &App::_AppID);
        d.Field("_Debug", &App::_Debug);
    }

    // The root, made first when there is none (bare, with an error logged, when its template is
    // missing or broken). The managers are never null: one the root lacks is made bare, with
    // an error logged once.
    static App* Instance();
    static bool EnsureRoot();
    static MgrData* Data();
    static MgrTool* Tool();
    static MgrResource* Resource();
    static MgrBundle* Bundle();
    static MgrAudio* Audio();
    static MgrPrefab* Template();
    static MgrLevel* Level();
    // The current scene controller; a bare one on a new object "MgrScene" when there is none.
    static MgrScene* Scene();
    static void RegisterScene(MgrScene* controller);
    // True in the one process that first stored "FirstRun".
    static bool FirstRun();
    // The root's _AssetType (Resource when there is no root).
    static AssetSource AssetType();

    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);

    void Awake() override;

private:
    static AppStatics& Statics();
    template <class T>
    static T* Manager(Ref<T> AppStatics::*slot, const char* name);
};
