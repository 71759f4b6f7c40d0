#include "platform/scene/AsyncSceneLoader.h"

#include "platform/Runtime.h"
#include "platform/scene/SceneLoader.h"

bool AsyncSceneLoader::Load(const std::string& name) {
    if (!rt_.content().Exists(Content::ScenePath(name))) {
        rt_.LoadScene(name);  // reports the missing file
        return false;
    }
    rt_.LoadScene(name);
    Notify(name);
    return true;
}

bool AsyncSceneLoader::LoadText(const std::string& text, const std::string& label, const std::string& name) {
    // A scene with errors in some objects still loads what it can; only unreadable text fails.
    rt_.loader().LoadSceneText(text, label, name);
    if (rt_.world().activeScene() != name) return false;
    Notify(name);
    return true;
}

std::shared_ptr<SceneLoadOperation> AsyncSceneLoader::LoadAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = name;
    op->label = Content::ScenePath(name);
    return Queue(op);
}

std::shared_ptr<SceneLoadOperation> AsyncSceneLoader::LoadTextAsync(std::string text, const std::string& label,
                                                                    const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = name;
    op->label = label;
    op->text = std::move(text);
    return Queue(op);
}

std::shared_ptr<SceneLoadOperation> AsyncSceneLoader::Queue(std::shared_ptr<SceneLoadOperation> op) {
    op->requestFrame = rt_.clock().frameCount();
    running_.push_back(op);
    return op;
}

int AsyncSceneLoader::AddSceneLoadedListener(Listener listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

void AsyncSceneLoader::RemoveSceneLoadedListener(int id) {
    std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

void AsyncSceneLoader::Notify(const std::string& name) {
    auto copy = listeners_;  // a listener may add or remove listeners
    for (auto& [id, l] : copy) l(name);
}

void AsyncSceneLoader::Activate(SceneLoadOperation& op) {
    rt_.loader().LoadSceneText(*op.text, op.label, op.sceneName);
    op.progress = 1;
    op.isDone = true;
    op.text.reset();
    if (rt_.world().activeScene() != op.sceneName) {
        op.failed = true;
        return;
    }
    Notify(op.sceneName);
}

void AsyncSceneLoader::OnInput() {
    // Walk a copy: activating a scene runs its creation moments, which may start more loads.
    auto running = running_;
    uint64_t frame = rt_.clock().frameCount();
    for (auto& op : running) {
        // Nothing happens on the frame of the request itself.
        if (op->isDone || op->requestFrame >= frame) continue;
        if (op->progress < 0.9f) {
            if (!op->text) op->text = rt_.content().ReadText(op->label);
            if (!op->text) {
                rt_.ReportLoadErrors({{op->label, "", "", "no scene named \"" + op->sceneName + "\""}});
                op->failed = true;
                op->isDone = true;
                op->progress = 1;
                continue;
            }
            op->progress = 0.9f;
        }
        if (op->allowSceneActivation) Activate(*op);
    }
    std::erase_if(running_, [](auto& op) { return op->isDone; });
}

