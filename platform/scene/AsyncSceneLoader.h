#pragma once
// Scene loading with progress, held activation and a "scene loaded" notification. Loads
// made here, at once or in the background, tell every listener the scene's name when its
// objects exist.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/RuntimeModule.h"
#include "platform/scene/SceneLoadOperation.h"

class Runtime;

class AsyncSceneLoader : public RuntimeModule {
public:
    static constexpr FramePlace kFramePlace = FramePlace::SceneLoads;
    // A big scene shows its loading over frames; a few templates are little work.
    static constexpr int kTemplatesPerFrame = 2;

    explicit AsyncSceneLoader(Runtime& rt) : rt_(rt) {}

    // At once: "Scenes/NAME.json", or the given text. False when nothing could be loaded.
    bool Load(const std::string& name);
    bool LoadText(const std::string& text, const std::string& label, const std::string& name);

    std::shared_ptr<SceneLoadOperation> LoadAsync(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadTextAsync(std::string text, const std::string& label,
                                                      const std::string& name);

    using Listener = std::function<void(const std::string& sceneName)>;
    int AddSceneLoadedListener(Listener listener);
    void RemoveSceneLoadedListener(int id);

    void OnInput() override;

private:
    void Notify(const std::string& name);
    // One step of a load a frame (see SceneLoadOperation).
    void Step(SceneLoadOperation& op);
    void Fail(SceneLoadOperation& op);
    void Activate(SceneLoadOperation& op);
    std::shared_ptr<SceneLoadOperation> Queue(std::shared_ptr<SceneLoadOperation> op);

    Runtime& rt_;
    std::vector<std::shared_ptr<SceneLoadOperation>> running_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};
