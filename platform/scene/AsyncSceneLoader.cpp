/*
 * Loads scenes either within the call or spread over frames. Asynchronous requests become shared
 * operations in running_, which OnInput moves through reading, parsing, template preparation and
 * building. Both routes compare the world's active scene name with the requested one before
 * telling listeners.
 */
#include "platform/scene/AsyncSceneLoader.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/scene/SceneLoader.h"

bool AsyncSceneLoader::Load(const std::string& name) {
    // A scene with errors in some objects still loads what it can; a missing or unreadable
    // file (reported) loads nothing and tells nobody.
    bool there = rt_.content().Exists(Content::ScenePath(name));
    rt_.LoadScene(name);
    // The name alone would not do: if this scene is already active and its file is gone, the names
    // still match.
    if (!there || rt_.world().activeScene() != name) return false;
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
    // OnInput compares this with the current frame, so work starts on a later one.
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
    // A listener removed during the round is still called in it, and one added waits for the next.
    auto copy = listeners_;  // a listener may add or remove listeners
    for (auto& [id, l] : copy) l(name);
}

void AsyncSceneLoader::Fail(SceneLoadOperation& op) {
    // A failed operation also counts as done, with full progress, so code waiting on either stops;
    // only this flag tells it from success.
    op.failed = true;
    op.isDone = true;
    op.progress = 1;
    op.text.reset();
    op.parsed.reset();
}

void AsyncSceneLoader::Step(SceneLoadOperation& op) {
    SceneLoader& loader = rt_.loader();
    // Progress doubles as the stage marker, and one call runs one branch. Text supplied by the
    // caller skips the read but still uses this step.
    if (op.progress < SceneLoadOperation::kRead) {
        if (!op.text) op.text = rt_.content().ReadText(op.label);
        if (!op.text) {
            rt_.ReportLoadErrors({{op.label, "", "", "no scene named \"" + op.sceneName + "\""}});
            Fail(op);
            return;
        }
        op.progress = SceneLoadOperation::kRead;
    } else if (op.progress < SceneLoadOperation::kParsed) {
        op.parsed = loader.ParseScene(*op.text, op.label);
        op.text.reset();
        if (!op.parsed) {
            Fail(op);
            return;
        }
        op.progress = SceneLoadOperation::kParsed;
    } else if (op.progress < SceneLoadOperation::kReady) {
        float done = loader.PrepareTemplates(*op.parsed, kTemplatesPerFrame);
        // Maps the prepared share onto the stage's range: 0.5 lands midway between kParsed and
        // kPrepared. Taking the maximum below keeps progress from going backwards.
        float p = SceneLoadOperation::kParsed + (SceneLoadOperation::kPrepared - SceneLoadOperation::kParsed) * done;
        op.progress = done >= 1 ? SceneLoadOperation::kReady : std::max(op.progress, p);
    }
}

void AsyncSceneLoader::Activate(SceneLoadOperation& op) {
    rt_.loader().BuildScene(*op.parsed, op.sceneName);
    op.progress = 1;
    // Set before Notify, so listeners see the operation finished.
    op.isDone = true;
    op.parsed.reset();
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
        if (op->progress < SceneLoadOperation::kReady) Step(*op);
        // An operation that just became ready can activate in the same frame; one not allowed to
        // waits here, ready. The isDone test matters because Fail sets progress to 1 and clears
        // parsed, which Activate dereferences.
        if (!op->isDone && op->progress >= SceneLoadOperation::kReady && op->allowSceneActivation) Activate(*op);
    }
    // Erases from running_ itself, not the copy, so loads queued during the walk stay for later
    // frames.
    std::erase_if(running_, [](auto& op) { return op->isDone; });
}
