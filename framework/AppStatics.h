#pragma once
// What the application root keeps "static", per runtime (Runtime::Statics), never global.
#include "platform/objects/Object.h"

class App;
class MgrData;
class MgrTool;
class MgrResource;
class MgrBundle;
class MgrAudio;
class MgrPrefab;
class MgrLevel;
class MgrScene;
class Transform;

struct AppStatics {
    Ref<App> root;
    bool firstRun = false;
    bool creatingRoot = false;  // the template is being instantiated
    Ref<MgrData> data;
    Ref<MgrTool> tool;
    Ref<MgrResource> resource;
    Ref<MgrBundle> bundle;
    Ref<MgrAudio> audio;
    Ref<MgrPrefab> prefab;
    Ref<MgrLevel> level;
    Ref<MgrScene> scene;
    Ref<Transform> audioRoot;  // "Audio Root", made again after each scene change
};
